#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// The keyboard focus moved: "focusOut" to the object that lost it, then "focusIn" to the one
// that got it. Both bubble.
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type);

    std::unique_ptr<Event> clone() const override;

protected:
    FocusEvent(const FocusEvent& other) = default;
};

} // namespace platform::events
