#pragma once

#include "lumeno/Command.h"
#include "lumeno/ContextEvent.h"

namespace lumeno::commands {

// Start-up asks for the settings to be loaded.
class StartupCommand : public Command<ContextEvent> {
public:
    using Command::Command;
    void execute() override;
};

} // namespace lumeno::commands
