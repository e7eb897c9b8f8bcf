#include "lumeno/dialogs/CropToolDialog.h"

#include "lumeno/components/LabelButton.h"
#include "lumeno/view/ImageView.h"
#include "picture/tools/Crop.h"
#include "platform/display/TextField.h"

namespace lumeno::dialogs {

CropToolDialog::CropToolDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<view::ImageView> imageView)
    : AbstractToolDialog(clock, imageView->bitmap()), imageView_(std::move(imageView)) {
    setTitle(TITLE);
    if (auto* message = dynamic_cast<platform::display::TextField*>(messageText().get()))
        message->setText(TIP);
    messageText()->setVisible(true);
    imageView_->setMode(view::ImageView::CROP_MODE);
    setSize(WIDTH, HEIGHT);
}

// The outcome goes out first: the host takes the dialog off screen while it handles it, and the
// click feedback then finds the top layer the dialog remembered.
void CropToolDialog::onButtonClicked(components::LabelButton& button) {
    imageView_->setMode(view::ImageView::NORMAL_MODE);
    if (button.label() == DISCARD)
        discard();
    else
        applyCrop();
    showClickAnimation();
}

void CropToolDialog::applyCrop() {
    const raster::Rect bounds = imageView_->cropBounds();
    apply(tools::Crop::crop(*sourceData(), bounds.x, bounds.y, bounds.width, bounds.height));
}

std::optional<recipe::Step> CropToolDialog::recipeStep() const {
    return recipe::CropStep{imageView_->cropBounds(), sourceData()->width(), sourceData()->height()};
}

} // namespace lumeno::dialogs
