#pragma once

#include "lumeno/Command.h"
#include "lumeno/view/events/ToolsMenuEvent.h"

namespace lumeno::commands {

// A tool was chosen: report it, then make it the model's current tool.
class SwitchToolsCommand : public Command<view::events::ToolsMenuEvent> {
public:
    using Command::Command;
    void execute() override;
};

} // namespace lumeno::commands
