#pragma once

#include "platform/events/Event.h"

#include <string>

namespace lumeno::events {

// The message dialog's report of the button that was pressed.
class DialogEvent : public platform::events::Event {
public:
    static constexpr const char* BUTTON_CLICKED = "buttonClicked";

    DialogEvent(std::string type, std::string label, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), label(std::move(label)) {}

    std::string label;
};

} // namespace lumeno::events
