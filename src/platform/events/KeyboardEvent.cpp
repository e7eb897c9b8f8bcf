#include "platform/events/KeyboardEvent.h"

namespace platform::events {

KeyboardEvent::KeyboardEvent(int key, QString text, Qt::KeyboardModifiers modifiers)
    : Event(KEY_DOWN, true), key_(key), text_(std::move(text)), modifiers_(modifiers) {}

std::unique_ptr<Event> KeyboardEvent::clone() const {
    return std::unique_ptr<Event>(new KeyboardEvent(*this));
}

} // namespace platform::events
