#pragma once

#include "platform/events/CopyableEvent.h"

#include <string>

namespace lumeno::view::events {

// A tool was chosen in the tools menu; forwarded to the bus as a copy.
class ToolsMenuEvent : public platform::events::CopyableEvent<ToolsMenuEvent> {
public:
    static constexpr const char* TOOL_CHANGED = "toolChanged";

    ToolsMenuEvent(std::string type, std::string toolType, bool bubbles = false, bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), toolType(std::move(toolType)) {}

    std::string toolType;
};

} // namespace lumeno::view::events
