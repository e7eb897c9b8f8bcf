/*
 * Turns pointer movement over a track into a fraction and draws it as a fill and a knob. A press
 * borrows the stage's frame clock, whose ticks run followPointer() until a release, removal from
 * the stage or destruction lets go of it. Both the setters and the drag draw through showFill(),
 * which takes a width in track units and leaves the stored position alone.
 */
#include "lumeno/components/Slider.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "lumeno/components/events/SliderEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>

namespace lumeno::components {

using ::components::takeArtPart;
using platform::events::MouseEvent;

Slider::Slider(double position) {
    const auto art = assets::Assets::create("SliderAssets");
    bg_ = takeArtPart<platform::display::StateButton>(art.get(), "bg");
    bar_ = takeArtPart(art.get(), "bar");
    knob_ = takeArtPart(art.get(), "knob");
    // Read before the first showFill() moves the knob, since every later knob position is counted
    // from here.
    knobStart_ = knob_->x();
    leftLabel_ = takeArtPart<platform::display::TextField>(art.get(), "titleText");
    rightLabel_ = takeArtPart<platform::display::TextField>(art.get(), "titleText2");
    bar_->setTakesInput(false);
    // A press on the knob is a press on the track beneath it.
    knob_->setTakesInput(false);
    leftLabel_->setTakesInput(false);
    rightLabel_->setTakesInput(false);
    leftLabel_->setText({});
    rightLabel_->setText({});
    addChild(bg_);
    addChild(bar_);
    addChild(knob_);
    // The right label stays out of the tree until setLabelRight() is called.
    addChild(leftLabel_);

    bg_->addEventListener(MouseEvent::MOUSE_DOWN, [this](platform::events::Event&) { startDrag(); });
    // The track got the press, so the stage tells it of the release wherever it happens.
    bg_->addEventListener(MouseEvent::MOUSE_UP, [this](platform::events::Event&) { stopDrag(); });
    bg_->addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](platform::events::Event&) { stopDrag(); });
    addEventListener(platform::events::DisplayEvents::REMOVED_FROM_STAGE,
                     [this](platform::events::Event&) { stopDrag(); });

    setSliderPosition(position);
    setWidth(DEFAULT_WIDTH);
}

Slider::~Slider() {
    stopDrag();
}

void Slider::setSliderPosition(double position) {
    position_ = std::clamp(position, 0.0, 1.0);
    showFill(trackWidth() * position_);
}

void Slider::setWidth(double width) {
    bg_->setWidth(width);
    // The fraction is kept, so a position of 0.5 fills 100 of a 200 wide track and 150 once it is
    // 300 wide.
    showFill(trackWidth() * position_);
    placeRightLabel();
}

void Slider::setLabelLeft(const QString& text) {
    leftLabel_->setText(text);
}

void Slider::setLabelRight(const QString& text) {
    rightLabel_->setText(text);
    placeRightLabel();
    if (!rightLabel_->parent())
        addChild(rightLabel_);
}

void Slider::showFill(double width) {
    bar_->setWidth(width);
    const double track = trackWidth();
    // The knob travels its own width less than the track. With a track of 200, a knob of 20 and a
    // fill of 50, it moves 50 / 200 * 180 = 45 from its start.
    const double travel = std::max(track - knob_->width(), 0.0);
    knob_->setX(knobStart_ + (track > 0 ? width / track * travel : 0));
}

void Slider::placeRightLabel() {
    rightLabel_->setX(bg_->x() + trackWidth() - rightLabel_->width());
}

void Slider::startDrag() {
    // Without a stage there is no clock to follow, and a second press must not add a second
    // handler.
    if (isDragging() || !stage())
        return;
    clock_ = &stage()->clock();
    frameHandler_ = clock_->addFrameHandler([this] { followPointer(); });
}

void Slider::stopDrag() {
    if (!isDragging())
        return;
    clock_->removeFrameHandler(frameHandler_);
    clock_ = nullptr;
}

void Slider::followPointer() {
    const double track = trackWidth();
    // The upper bound is kept from going below zero because std::clamp needs its bounds in order.
    const double fill = std::clamp(mouseX(), 0.0, std::max(track, 0.0));
    showFill(fill);
    placeRightLabel();
    if (track <= 0)
        return;
    const double position = fill / track;
    // A resting pointer, or one moving beyond either end, gives the same fraction again and sends
    // nothing.
    if (position == position_)
        return;
    // Stored before the event goes out, so a listener that asks sliderPosition() gets the new
    // value.
    position_ = position;
    dispatchEvent(events::SliderEvent(events::SliderEvent::SLIDER_CHANGED, position_));
}

} // namespace lumeno::components
