#pragma once

#include "lumeno/view/AbstractView.h"
#include "raster/BitmapData.h"

#include <memory>

namespace platform::display {
class BitmapView;
class Shape;
} // namespace platform::display
namespace lumeno::components {
class LabelButton;
}

namespace lumeno::photos {

// The camera capture screen: the live preview over the whole view, fitted and mirrored as a
// webcam user expects to see themselves, and below it a bar in the dialogs' style from the art
// symbol CameraScreenAssets with the shutter in the middle, "Cancel" at the left and, when there
// are several cameras, "Switch" at the right. Each control sends its event on the screen.
class CameraScreen : public view::AbstractView {
public:
    static constexpr const char* SHUTTER = "cameraShutter";
    static constexpr const char* CANCEL = "cameraCancel";
    static constexpr const char* SWITCH = "cameraSwitch";
    static constexpr const char* CANCEL_LABEL = "Cancel";
    static constexpr const char* SWITCH_LABEL = "Switch";
    static constexpr int BUTTON_WIDTH = 110;
    static constexpr double BAR_MARGIN = 16;
    static constexpr std::uint32_t BACKGROUND = 0x000000;

    CameraScreen();

    void setSize(double width = 0, double height = 0) override;
    // The frame as the camera saw it; it is shown mirrored.
    void showFrame(raster::BitmapPtr frame);
    void setSwitchable(bool switchable);

    const std::shared_ptr<platform::display::BitmapView>& preview() const { return preview_; }
    const std::shared_ptr<platform::display::DisplayObject>& shutter() const { return shutter_; }
    const std::shared_ptr<components::LabelButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<components::LabelButton>& switchButton() const { return switchButton_; }
    const std::shared_ptr<platform::display::Container>& bar() const { return bar_; }

private:
    void sendOnClick(platform::display::DisplayObject& control, const char* type);
    void layoutPreview();

    std::shared_ptr<platform::display::Shape> background_;
    std::shared_ptr<platform::display::BitmapView> preview_;
    std::shared_ptr<platform::display::Container> bar_;
    std::shared_ptr<platform::display::DisplayObject> barBg_;
    std::shared_ptr<platform::display::DisplayObject> shutter_;
    std::shared_ptr<components::LabelButton> cancelButton_;
    std::shared_ptr<components::LabelButton> switchButton_;
};

} // namespace lumeno::photos
