#pragma once

#include "platform/events/CopyableEvent.h"

#include <any>

namespace events {

// A list row was tapped; `data` says which.
class ListEvent : public platform::events::CopyableEvent<ListEvent> {
public:
    static constexpr const char* ITEM_CLICKED = "itemClicked";

    explicit ListEvent(std::string type, std::any data = {}, bool bubbles = false, bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::any data;
};

} // namespace events
