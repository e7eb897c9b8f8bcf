#pragma once

#include "platform/display/Container.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/motion/FrameClock.h"

#include <QString>
#include <memory>

namespace lumeno::components {

// A horizontal value slider from the art symbol SliderAssets: a track, a fill from the track's
// left edge, a knob, a label at the left and one right-aligned to the track's end. Its value,
// the slider position, is the filled fraction of the track, in [0, 1]. The knob travels the
// track from end to end without leaving it, so it always covers the end of the fill and shows
// at either end too.
//
// A press on the track starts a drag: at every frame the fill follows the pointer's x (its y
// does not matter, nor whether it left the slider), and a changed position sends SliderEvent
// "slideChanged" on the slider, at most once a frame. The release, wherever it happens, ends the
// drag without a last reading.
class Slider : public platform::display::Container {
public:
    static constexpr double DEFAULT_POSITION = 0.5;
    static constexpr double DEFAULT_WIDTH = 200;

    // The position is clamped into [0, 1].
    explicit Slider(double position = DEFAULT_POSITION);
    ~Slider() override;

    // Named apart from DisplayObject::position(), the slider's place in its parent.
    double sliderPosition() const { return position_; }
    // Clamps into [0, 1] and moves the fill; sends no event.
    void setSliderPosition(double position);
    // The track's width; the fill keeps its fraction and the right label follows the track's end.
    void setWidth(double width) override;
    void setLabelLeft(const QString& text);
    // Also puts the right label on screen.
    void setLabelRight(const QString& text);
    bool isDragging() const { return clock_ != nullptr; }

    const std::shared_ptr<platform::display::StateButton>& track() const { return bg_; }
    const std::shared_ptr<platform::display::DisplayObject>& bar() const { return bar_; }
    const std::shared_ptr<platform::display::DisplayObject>& knob() const { return knob_; }
    const std::shared_ptr<platform::display::TextField>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<platform::display::TextField>& rightLabel() const { return rightLabel_; }

private:
    double trackWidth() const { return bg_->width(); }
    void showFill(double width);
    void placeRightLabel();
    void startDrag();
    void stopDrag();
    void followPointer();

    std::shared_ptr<platform::display::StateButton> bg_;
    std::shared_ptr<platform::display::DisplayObject> bar_;
    std::shared_ptr<platform::display::DisplayObject> knob_;
    // The knob's x at the track's left end, where the art draws it.
    double knobStart_ = 0;
    std::shared_ptr<platform::display::TextField> leftLabel_;
    std::shared_ptr<platform::display::TextField> rightLabel_;
    double position_ = DEFAULT_POSITION;
    // Set while dragging: the clock whose frames drive the fill.
    platform::motion::FrameClock* clock_ = nullptr;
    platform::motion::FrameClock::HandlerId frameHandler_ = 0;
};

} // namespace lumeno::components
