#pragma once

#include "lumeno/dialogs/RedEyeToolDialog.h"

namespace lumeno::dialogs {

// The red-eye tool's brush, marks and "<<", with another repair: "Apply" paints each marked
// spot over with a soft patch of the colour around it, in the order the marks were placed, each
// on the result of the ones before. Every button shows the click animation.
class BlemishToolDialog : public RedEyeToolDialog {
public:
    BlemishToolDialog(platform::motion::FrameClock& clock, const std::shared_ptr<view::ImageView>& imageView);

    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

private:
    void fixBlemishes();
};

} // namespace lumeno::dialogs
