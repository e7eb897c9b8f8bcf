#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <memory>

namespace lumeno::view {
class ImageView;
}

namespace lumeno::dialogs {

// Keeps the rectangle framed on the photo. While it is open the image view is in crop mode: the
// user drags the crop window and its corner handles there, and the dialog only offers the tip
// and the outcome. Either button puts the image view back in normal mode first. "Apply" hands
// over a new picture of the window's pixels, with the window and the photo's size as its recipe
// step; the working copy is never changed, so the photo on display stays as it was.
class CropToolDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Crop";
    static constexpr const char* TIP =
        "TIP: For Print purposes, aim for an aspect ratio of 1.5 (or 0.66 in Portrait)";
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 160;

    CropToolDialog(platform::motion::FrameClock& clock, std::shared_ptr<view::ImageView> imageView);

    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

private:
    void applyCrop();

    std::shared_ptr<view::ImageView> imageView_;
};

} // namespace lumeno::dialogs
