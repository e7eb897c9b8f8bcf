#include "lumeno/commands/SwitchToolsCommand.h"

namespace lumeno::commands {

void SwitchToolsCommand::execute() {
    // Reported even when the model then ignores the choice.
    tracker().pageView(event().toolType);
    model().setCurrentTool(event().toolType);
}

} // namespace lumeno::commands
