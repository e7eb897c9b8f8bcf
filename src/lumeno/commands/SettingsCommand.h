#pragma once

#include "lumeno/Command.h"
#include "lumeno/events/SettingsEvent.h"

namespace lumeno::commands {

// Reads the settings file into the model at start-up, writes it after every saved photo, and on
// the first run (no file yet) reports the install and creates the file.
class SettingsCommand : public Command<events::SettingsEvent> {
public:
    using Command::Command;
    void execute() override;

private:
    void load();
    void save();
    void reportInstall();
};

} // namespace lumeno::commands
