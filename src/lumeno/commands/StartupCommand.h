#pragma once

#include "lumeno/Command.h"
#include "lumeno/ContextEvent.h"

namespace lumeno::commands {

// Start-up clears the temporary files that interrupted writes left in the settings folder and
// the photo folder, then asks for the settings to be loaded.
class StartupCommand : public Command<ContextEvent> {
public:
    using Command::Command;
    void execute() override;

private:
    void removeLeftovers();
};

} // namespace lumeno::commands
