#include "lumeno/commands/StartupCommand.h"

#include "lumeno/data/SettingsFile.h"
#include "lumeno/events/SettingsEvent.h"
#include "lumeno/photos/PhotoExport.h"
#include "platform/services/FileWriter.h"

namespace lumeno::commands {

using platform::services::FileWriter;

void StartupCommand::execute() {
    removeLeftovers();
    bus().dispatchEvent(events::SettingsEvent(events::SettingsEvent::LOAD));
}

// A write cut short by a crash, a kill or a power cut leaves its temporary file beside the
// settings or the saved photos, and nothing else would ever take it away.
void StartupCommand::removeLeftovers() {
    FileWriter::removeLeftovers(data::SettingsFile(services().settingsFolder).folder());
    if (const std::optional<QString> photos = photos::PhotoExport::photoFolder(services()))
        FileWriter::removeLeftovers(*photos);
}

} // namespace lumeno::commands
