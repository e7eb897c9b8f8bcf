#include "lumeno/commands/StartupCommand.h"

#include "lumeno/events/SettingsEvent.h"

namespace lumeno::commands {

void StartupCommand::execute() {
    bus().dispatchEvent(events::SettingsEvent(events::SettingsEvent::LOAD));
}

} // namespace lumeno::commands
