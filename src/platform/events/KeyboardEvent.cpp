/*
 * Builds and copies keyboard events, which bubble and are not cancelable.
 */
#include "platform/events/KeyboardEvent.h"

namespace platform::events {

// The short form stands for a first key press: KEY_DOWN without auto-repeat, passed to the full
// constructor.
KeyboardEvent::KeyboardEvent(int key, QString text, Qt::KeyboardModifiers modifiers)
    : KeyboardEvent(KEY_DOWN, key, std::move(text), modifiers, false) {}

KeyboardEvent::KeyboardEvent(const char* type, int key, QString text, Qt::KeyboardModifiers modifiers,
                             bool autoRepeat)
    : Event(type, true), key_(key), text_(std::move(text)), modifiers_(modifiers), autoRepeat_(autoRepeat) {}

std::unique_ptr<Event> KeyboardEvent::clone() const {
    return std::unique_ptr<Event>(new KeyboardEvent(*this));
}

} // namespace platform::events
