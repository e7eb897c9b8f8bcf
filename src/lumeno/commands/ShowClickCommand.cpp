/*
 * Passes a click on to ClickAnimation, and does nothing when the event carries no stage.
 */
#include "lumeno/commands/ShowClickCommand.h"

#include "lumeno/components/ClickAnimation.h"
#include "platform/display/Stage.h"

namespace lumeno::commands {

void ShowClickCommand::execute() {
    if (platform::display::Stage* stage = event().stage)
        components::ClickAnimation::showAtPointer(*stage);
}

} // namespace lumeno::commands
