#pragma once

#include "lumeno/Command.h"
#include "lumeno/events/CommandEvent.h"

namespace lumeno::commands {

// Opens this application's page in the store of the device it runs on, as the shared library's
// device profile names the device: the App Store on iOS (which is also what a desktop computer
// counts as there), App World on a PlayBook, the Amazon app store on an Amazon device, the
// Android market otherwise. A link the system refuses is dropped without a word.
class OpenDownloadCommand : public Command<events::CommandEvent> {
public:
    using Command::Command;
    void execute() override;

private:
    static QString storeLink();
};

} // namespace lumeno::commands
