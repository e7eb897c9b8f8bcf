#pragma once

#include "lumeno/Command.h"
#include "lumeno/events/ShowClickEvent.h"

namespace lumeno::commands {

// Plays the click animation at the pointer, above everything else on the stage.
class ShowClickCommand : public Command<events::ShowClickEvent> {
public:
    using Command::Command;
    void execute() override;
};

} // namespace lumeno::commands
