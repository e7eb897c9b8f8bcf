#pragma once

#include "lumeno/dialogs/ToolFrame.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform::display {
class Clip;
}

namespace platform::motion {
class FrameClock;
class Timer;
} // namespace platform::motion

namespace lumeno::components {
class Slider;
}

namespace lumeno::dialogs {

// The floating tool box: a title, a move handle, an optional message line and a centred row of
// buttons, 400 × 200 with "Discard" and "Apply" until a tool says otherwise. The host drags it
// between the "startDrag" and "stopDrag" it raises from the handle; it never moves itself.
//
// A new tool derives from it, sizes itself, adds its controls and overrides applyChanges() to
// recompute workingData() from sourceData(). Slider tools only store the new value and let the
// preview timer run applyChanges() at most once per interval, and only while settingsDirty()
// says the preview is stale. Taps on its buttons show the click animation.
class AbstractToolDialog : public ToolFrame {
public:
    static constexpr int PADDING = 10;
    static constexpr int SIDE_PADDING = 10;
    static constexpr int BUTTON_WIDTH = 90;
    // For tools that do not give their own interval.
    static constexpr double DEFAULT_PROCESS_INTERVAL = 150;
    static constexpr int DEFAULT_WIDTH = 400;
    static constexpr int DEFAULT_HEIGHT = 200;
    static constexpr double FIRST_SLIDER_Y = 40;

    ~AbstractToolDialog() override;

    // An empty text keeps the title the art carries.
    void setTitle(const QString& title);
    void setSize(double width = 0, double height = 0) override;
    // The move handle's bounds.
    std::optional<QRectF> dragHandle() const override;

    // Recomputes the preview from the source. force asks for it even when nothing is stale.
    virtual void applyChanges(bool force = false);
    // Click feedback, then the frame's outcome.
    void onButtonClicked(components::LabelButton& button) override;
    // The click animation at the pointer, above everything, even once the dialog is off screen.
    void showClickAnimation();

    const std::shared_ptr<platform::display::DisplayObject>& messageText() const { return messageText_; }
    const std::shared_ptr<platform::display::Clip>& moveIcon() const { return moveIcon_; }
    // Stopped until the tool starts it; gone once the dialog has left the screen.
    platform::motion::Timer* processTimer() const { return processTimer_.get(); }
    double processInterval() const { return processInterval_; }
    bool settingsDirty() const { return settingsDirty_; }

protected:
    AbstractToolDialog(platform::motion::FrameClock& clock,
                       std::shared_ptr<platform::display::BitmapView> display,
                       double processInterval = DEFAULT_PROCESS_INTERVAL);

    void setSettingsDirty(bool dirty) { settingsDirty_ = dirty; }
    // A slider of the dialog's width less three side paddings, at the side padding, stacked
    // PADDING below the one added before (the first at FIRST_SLIDER_Y). Each move hands the new
    // position to onChange and marks the settings stale.
    std::shared_ptr<components::Slider> addSlider(const QString& labelLeft, double position,
                                                  std::function<void(double position)> onChange,
                                                  const QString& labelRight = {});

private:
    AbstractToolDialog(platform::motion::FrameClock& clock,
                       std::shared_ptr<platform::display::BitmapView> display, double processInterval,
                       const std::shared_ptr<platform::display::DisplayObject>& art);

    void placeMoveIcon();
    void startHandleDrag();
    void stopHandleDrag();
    void leaveScreen();

    std::shared_ptr<platform::display::DisplayObject> messageText_;
    std::shared_ptr<platform::display::Clip> moveIcon_;
    double processInterval_;
    std::unique_ptr<platform::motion::Timer> processTimer_;
    bool settingsDirty_ = false;
    double nextSliderY_ = FIRST_SLIDER_Y;
    std::weak_ptr<platform::display::DisplayObject> topLayer_;
    std::weak_ptr<platform::display::DisplayObject> releaseStage_;
    platform::events::ListenerId releaseListener_ = 0;
    platform::events::ListenerId removalListener_ = 0;
};

} // namespace lumeno::dialogs
