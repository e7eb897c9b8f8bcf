#include "lumeno/commands/ShowClickCommand.h"

#include "lumeno/components/ClickAnimation.h"
#include "platform/display/Stage.h"

namespace lumeno::commands {

void ShowClickCommand::execute() {
    platform::display::Stage* stage = event().stage;
    if (!stage)
        return;
    auto animation = std::make_shared<components::ClickAnimation>();
    animation->setPosition(stage->pointerPosition().x(), stage->pointerPosition().y());
    stage->addChild(animation);
}

} // namespace lumeno::commands
