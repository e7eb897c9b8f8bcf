#pragma once

#include "platform/events/Event.h"

#include <QString>
#include <Qt>

namespace platform::events {

// A key pressed ("keyDown") or let go ("keyUp"), sent bubbling to the object that has the
// keyboard focus, or to the stage. key() is a Qt::Key: the digits 0 to 9 are 48 to 57 on the
// main row and on the keypad alike, and modifiers() tells the keypad apart (Qt::KeypadModifier).
// A key held down repeats its "keyDown" with isAutoRepeat(), so typing repeats while a listener
// that holds something as long as the key is down can ignore the repeats; it hears one "keyUp",
// when the key is really let go.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(int key, QString text, Qt::KeyboardModifiers modifiers = {});
    KeyboardEvent(const char* type, int key, QString text, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    int key() const { return key_; }
    // The characters the key types, empty for keys such as Backspace or the arrows.
    const QString& text() const { return text_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    bool fromKeypad() const { return modifiers_.testFlag(Qt::KeypadModifier); }
    bool isAutoRepeat() const { return autoRepeat_; }

    std::unique_ptr<Event> clone() const override;

protected:
    KeyboardEvent(const KeyboardEvent& other) = default;

private:
    int key_;
    QString text_;
    Qt::KeyboardModifiers modifiers_;
    bool autoRepeat_ = false;
};

} // namespace platform::events
