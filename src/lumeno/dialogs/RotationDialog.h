#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"
#include "picture/tools/RotationSteps.h"

#include <memory>

namespace components {
class Image;
}

namespace lumeno::dialogs {

// Turns the photo in quarter turns and flips or mirrors it, showing each step at once in the
// image view's fitted image component, which is re-fitted so the whole photo stays in view when a
// turn swaps its width and height. Turns always start again from the untouched source (a flip
// made before a turn is dropped); flips and mirrors act on the picture shown. "Apply" hands over
// that picture as it is, even when no step was made, with every button press in order as its
// recipe step.
class RotationDialog : public AbstractToolDialog {
public:
    // The kit's fitted image component; the application's components are another module.
    using Image = ::components::Image;

    static constexpr const char* TITLE = "Rotation";
    static constexpr int WIDTH = 230;
    static constexpr int HEIGHT = 310;
    static constexpr double ART_Y = 60;

    RotationDialog(platform::motion::FrameClock& clock, std::shared_ptr<Image> image);

    void setSize(double width = 0, double height = 0) override;
    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

    // Quarter turns clockwise from the source, 0..3.
    int rotateCount() const { return steps_.rotateCount(); }
    // The picture shown and handed over with "apply".
    const raster::BitmapPtr& rotatedData() const { return steps_.working(); }
    const std::shared_ptr<platform::display::DisplayObject>& art() const { return art_; }
    const std::shared_ptr<platform::display::DisplayObject>& rotateLeftButton() const { return rotateLeft_; }
    const std::shared_ptr<platform::display::DisplayObject>& rotateRightButton() const {
        return rotateRight_;
    }
    const std::shared_ptr<platform::display::DisplayObject>& flipButton() const { return flip_; }
    const std::shared_ptr<platform::display::DisplayObject>& mirrorButton() const { return mirror_; }

private:
    std::shared_ptr<platform::display::DisplayObject> artButton(const char* name) const;
    void onClick(platform::events::Event& event);
    bool step(const platform::display::DisplayObject& button);
    void showStep();
    void placeArt();

    std::shared_ptr<Image> image_;
    tools::RotationSteps steps_;
    recipe::RotationStep pressed_;
    std::shared_ptr<platform::display::DisplayObject> art_;
    std::shared_ptr<platform::display::DisplayObject> rotateLeft_;
    std::shared_ptr<platform::display::DisplayObject> rotateRight_;
    std::shared_ptr<platform::display::DisplayObject> flip_;
    std::shared_ptr<platform::display::DisplayObject> mirror_;
};

} // namespace lumeno::dialogs
