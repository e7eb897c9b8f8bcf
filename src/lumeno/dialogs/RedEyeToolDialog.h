#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <array>
#include <memory>
#include <vector>

namespace lumeno::view {
class ImageView;
}

namespace lumeno::dialogs {

// A brush tool: while it is open each tap on the photo leaves a circle mark as wide as the
// chosen brush, "<<" takes marks back newest first, and "Apply" corrects every marked spot at
// once. The red-eye tool takes the red cast out of marked pixels that are plainly red; the
// working copy stays as it was until then, so "Discard" leaves the photo unchanged. The marks,
// in photo pixels, are the recipe step.
//
// The brush is chosen from six icons of the art; the choice is shared by both brush tools and
// kept from one opening to the next. An icon's width is its brush size at scale 1.
class RedEyeToolDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "RedEye Removal";
    static constexpr const char* UNDO = "<<";
    static constexpr int WIDTH = 340;
    static constexpr int HEIGHT = 240;
    static constexpr int BRUSH_COUNT = 6;
    static constexpr double BRUSH_X = 12;
    // Below the message line, whatever height its text takes.
    static constexpr double BRUSH_Y = 60;
    static constexpr double UNDO_WIDTH = 50;
    static constexpr std::uint32_t CHOSEN_TINT = 0x639AD2;
    static constexpr std::uint32_t OTHER_TINT = 0xCCCCCC;

    // Switches the image view to circle mode and previews on its display bitmap; the view is not
    // owned.
    RedEyeToolDialog(platform::motion::FrameClock& clock, const std::shared_ptr<view::ImageView>& imageView);
    ~RedEyeToolDialog() override;

    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

    // The index of the chosen brush, for every brush tool; a value past the last icon stands for
    // the last one.
    static int previousBrush() { return previousBrush_; }
    static void setPreviousBrush(int index) { previousBrush_ = index; }

    // The chosen brush's icon width × brush container scale × the dialog's horizontal scale, in
    // screen units, truncated; the image view sizes its next marks by it.
    int brushSize() const { return brushSize_; }
    const std::shared_ptr<platform::display::Container>& brushContainer() const { return brushContainer_; }
    const std::shared_ptr<platform::display::DisplayObject>& brush(int index) const {
        return brushes_.at(index);
    }
    const std::shared_ptr<components::LabelButton>& undoButton() const { return undoButton_; }

protected:
    RedEyeToolDialog(platform::motion::FrameClock& clock, const std::shared_ptr<view::ImageView>& imageView,
                     const QString& title, int height);

    std::shared_ptr<view::ImageView> imageView() const { return imageView_.lock(); }
    // The image view drops its newest mark; "<<" goes dim once none is left.
    void removeTopCircle();
    // Taps stop placing marks; the marks stay readable for the correction.
    void leaveCircleMode();
    // The image view's marks, oldest first; none once the view is gone.
    std::vector<utils::CircleMark> marks() const;

private:
    void addBrushes();
    void fitMessage(int height, double artMessageHeight);
    void chooseBrush(int index);
    void tintBrushes(bool all);
    void updateBrushSize();
    void listenToImageView();
    void stopListeningToImageView();
    void applyCorrection();

    static int previousBrush_;

    std::weak_ptr<view::ImageView> imageView_;
    std::shared_ptr<platform::display::Container> brushContainer_;
    std::array<std::shared_ptr<platform::display::DisplayObject>, BRUSH_COUNT> brushes_;
    std::shared_ptr<components::LabelButton> undoButton_;
    int brushSize_ = 0;
    platform::events::ListenerId circleListener_ = 0;
    platform::events::ListenerId pressListener_ = 0;
};

} // namespace lumeno::dialogs
