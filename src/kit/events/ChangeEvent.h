#pragma once

#include "platform/events/CopyableEvent.h"

#include <any>

namespace events {

// A value changed; either field may be left empty by the sender.
class ChangeEvent : public platform::events::CopyableEvent<ChangeEvent> {
public:
    static constexpr const char* CHANGED = "changed";

    explicit ChangeEvent(std::string type, std::any newValue = {}, std::any oldValue = {},
                         bool bubbles = false, bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), newValue(std::move(newValue)),
          oldValue(std::move(oldValue)) {}

    std::any newValue;
    std::any oldValue;
};

} // namespace events
