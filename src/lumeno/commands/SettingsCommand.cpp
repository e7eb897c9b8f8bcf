#include "lumeno/commands/SettingsCommand.h"

#include "kit/utils/Devices.h"
#include "lumeno/data/SettingsFile.h"

namespace lumeno::commands {

using lumeno::data::SaveData;
using lumeno::data::SettingsFile;
using lumeno::events::SettingsEvent;

void SettingsCommand::execute() {
    const bool loading = event().type() == SettingsEvent::LOAD;
    if (loading && SettingsFile(services().settingsFolder).exists()) {
        load();
    } else if (event().type() == SettingsEvent::SAVE) {
        save();
    } else if (loading) {
        reportInstall();
        save();
    }
}

// A damaged file is ignored: the model keeps what it has and the next save replaces the file.
void SettingsCommand::load() {
    std::optional<SaveData> data = SettingsFile(services().settingsFolder).load();
    if (!data)
        return;
    model().initToken = data->initToken;
    model().saveCount = data->saveCount;
    model().loadCount = data->loadCount;
    model().reviewPrompt = data->reviewPrompt;
}

// A failed write is not reported; the counters live on in the model until the next save.
void SettingsCommand::save() {
    SaveData data;
    data.saveCount = model().saveCount;
    data.loadCount = model().loadCount;
    data.reviewPrompt = model().reviewPrompt;
    data.initToken = model().initToken;
    SettingsFile(services().settingsFolder).save(data);
}

void SettingsCommand::reportInstall() {
    const std::string device = utils::Devices::deviceName();
    tracker().event("Install", std::string(LUMENO_BUILD_LABEL) + ": " + device, device);
}

} // namespace lumeno::commands
