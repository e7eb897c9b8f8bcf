#include "lumeno/dialogs/BlemishToolDialog.h"

#include "lumeno/components/LabelButton.h"
#include "picture/tools/BlemishRemoval.h"

namespace lumeno::dialogs {

namespace {

// Named apart from TITLE and HEIGHT: inside the class those are the red-eye tool's.
constexpr const char* BLEMISH_TITLE = "Blemish Remover";
constexpr int BLEMISH_HEIGHT = 250;

} // namespace

BlemishToolDialog::BlemishToolDialog(platform::motion::FrameClock& clock,
                                     const std::shared_ptr<view::ImageView>& imageView)
    : RedEyeToolDialog(clock, imageView, BLEMISH_TITLE, BLEMISH_HEIGHT) {}

// The feedback comes first, while the dialog is still on screen.
void BlemishToolDialog::onButtonClicked(components::LabelButton& button) {
    showClickAnimation();
    const QString label = button.label();
    if (label == UNDO) {
        removeTopCircle();
    } else if (label == APPLY) {
        leaveCircleMode();
        fixBlemishes();
        apply();
    } else if (label == DISCARD) {
        leaveCircleMode();
        discard();
    }
}

// In place, on the working copy that "apply" hands over.
void BlemishToolDialog::fixBlemishes() {
    tools::BlemishRemoval::apply(*workingData(), marks());
}

std::optional<recipe::Step> BlemishToolDialog::recipeStep() const {
    return recipe::BlemishStep{marks()};
}

} // namespace lumeno::dialogs
