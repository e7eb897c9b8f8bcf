/*
 * Builds the common body of a tool dialog from shared art and runs its preview timer, its handle
 * drag and its click feedback. A slider move only stores a value and raises the stale flag; the
 * timer's next tick sees the flag and calls the tool's applyChanges(). A press on the handle
 * announces a drag and listens on the stage for the release that ends it. Leaving the screen drops
 * the timer and that listener, so processTimer() is null from then on.
 */
#include "lumeno/dialogs/AbstractToolDialog.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "lumeno/components/ClickAnimation.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/components/Slider.h"
#include "lumeno/components/events/SliderEvent.h"
#include "lumeno/events/DragEvent.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

// The kit names its modules as the application does; a leading :: picks the kit's.
using components::Slider;
using ::components::takeArtPart;
using components::events::SliderEvent;
using lumeno::events::DragEvent;
using platform::display::Clip;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {

constexpr double MOVE_ICON_RIGHT_MARGIN = 20;
constexpr int IDLE_FRAME = 1;
constexpr int DRAGGED_FRAME = 2;

// Without the art an empty container stands in, because the constructor dereferences the result.
std::shared_ptr<DisplayObject> dialogArt() {
    std::shared_ptr<DisplayObject> art = assets::Assets::create("ToolDialogAssets");
    if (!art)
        art = std::make_shared<Container>();
    return art;
}

// A part that is missing or is no clip is replaced by an empty one, so moveIcon_ is never null.
std::shared_ptr<Clip> takeClip(const DisplayObject& art, const std::string& name) {
    auto clip = std::dynamic_pointer_cast<Clip>(takeArtPart(&art, name));
    if (!clip)
        clip = std::make_shared<Clip>();
    return clip;
}

} // namespace

AbstractToolDialog::AbstractToolDialog(platform::motion::FrameClock& clock,
                                       std::shared_ptr<platform::display::BitmapView> display,
                                       double processInterval)
    : AbstractToolDialog(clock, std::move(display), processInterval, dialogArt()) {}

// The art is made once and passed in, since both the base class and the member initialisers take
// their parts out of the same instance.
AbstractToolDialog::AbstractToolDialog(platform::motion::FrameClock& clock,
                                       std::shared_ptr<platform::display::BitmapView> display,
                                       double processInterval, const std::shared_ptr<DisplayObject>& art)
    : ToolFrame(*art, std::move(display), BUTTON_WIDTH, 2 * PADDING),
      messageText_(takeArtPart(art.get(), "messageText")), moveIcon_(takeClip(*art, "moveIcon")),
      processInterval_(processInterval),
      processTimer_(std::make_unique<platform::motion::Timer>(clock, processInterval)) {
    messageText_->setTakesInput(false);
    messageText_->setVisible(false);
    addChild(messageText_);
    moveIcon_->gotoAndStop(IDLE_FRAME);
    addChild(moveIcon_);
    moveIcon_->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { startHandleDrag(); });

    // The flag is not cleared here: an applyChanges() that leaves it set is run again on every
    // tick.
    processTimer_->setCallback([this] {
        if (settingsDirty_)
            runGuarded([this] { applyChanges(); });
    });
    removalListener_ = addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { leaveScreen(); });

    // Has to follow the creation of moveIcon_, which setSize() places. A virtual call in a
    // constructor reaches this class's version, not a tool's override.
    setSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    setButtons({DISCARD, APPLY});
}

// The release listener sits on the stage and captures this, so it must not outlive the dialog.
AbstractToolDialog::~AbstractToolDialog() {
    stopHandleDrag();
}

void AbstractToolDialog::setTitle(const QString& title) {
    auto* field = dynamic_cast<platform::display::TextField*>(titleText().get());
    if (field && !title.isEmpty())
        field->setText(title);
}

void AbstractToolDialog::setSize(double width, double height) {
    ToolFrame::setSize(width, height);
    placeMoveIcon();
}

std::optional<QRectF> AbstractToolDialog::dragHandle() const {
    return moveIcon_->bounds(this);
}

// The icon's right edge ends up 20 short of the view's: with a view 400 wide and an icon 30 wide,
// x is 350. Without an "icon" part the width counts as 0.
void AbstractToolDialog::placeMoveIcon() {
    std::shared_ptr<DisplayObject> icon = assets::Assets::part(*moveIcon_, "icon");
    const double iconWidth = icon ? icon->width() : 0;
    moveIcon_->setX(viewWidth() - iconWidth - MOVE_ICON_RIGHT_MARGIN);
}

void AbstractToolDialog::applyChanges(bool) {}

void AbstractToolDialog::onButtonClicked(components::LabelButton& button) {
    showClickAnimation();
    ToolFrame::onButtonClicked(button);
}

void AbstractToolDialog::showClickAnimation() {
    // Once the dialog is off the stage, the one remembered by leaveScreen() is used; it is held
    // weakly, so if it is gone too there is simply no animation.
    std::shared_ptr<DisplayObject> layer = stage() ? stage()->shared_from_this() : topLayer_.lock();
    if (auto* top = dynamic_cast<platform::display::Stage*>(layer.get()))
        components::ClickAnimation::showAtPointer(*top);
}

std::shared_ptr<Slider> AbstractToolDialog::addSlider(const QString& labelLeft, double position,
                                                      std::function<void(double)> onChange,
                                                      const QString& labelRight) {
    auto slider = std::make_shared<Slider>(position);
    slider->setLabelLeft(labelLeft);
    if (!labelRight.isEmpty())
        slider->setLabelRight(labelRight);
    // The width is read once, so a tool sets its size before adding sliders. In a view 400 wide
    // the slider gets 370.
    slider->setWidth(viewWidth() - 3 * SIDE_PADDING);
    slider->setX(SIDE_PADDING);
    slider->setY(nextSliderY_);
    // With a first slider 30 high at 40, the next one goes to 80.
    nextSliderY_ += slider->height() + PADDING;
    slider->addEventListener<SliderEvent>(SliderEvent::SLIDER_CHANGED,
                                          [this, onChange = std::move(onChange)](SliderEvent& event) {
                                              // The tool stores the value before the flag goes up;
                                              // the picture itself is left to the timer, so a fast
                                              // drag does not recompute it for every move.
                                              onChange(event.value);
                                              settingsDirty_ = true;
                                          });
    addChild(slider);
    return slider;
}

void AbstractToolDialog::startHandleDrag() {
    moveIcon_->gotoAndStop(DRAGGED_FRAME);
    dispatchEvent(DragEvent(DragEvent::START_DRAG));
    platform::display::Stage* onStage = stage();
    // A listener id other than 0 means a release is already awaited; a second listener would
    // overwrite the id of the first, which could then no longer be removed.
    if (!onStage || releaseListener_)
        return;
    releaseStage_ = onStage->shared_from_this();
    // Listens on the stage rather than the icon, because the pointer may be off the icon when the
    // button comes up.
    releaseListener_ = onStage->addEventListener(MouseEvent::MOUSE_UP, [this](Event&) {
        stopHandleDrag();
        dispatchEvent(DragEvent(DragEvent::STOP_DRAG));
    });
}

// Harmless when no drag is on: the weak pointer is then empty and only the frame is reset. It
// raises no event itself; the release handler does that.
void AbstractToolDialog::stopHandleDrag() {
    moveIcon_->gotoAndStop(IDLE_FRAME);
    if (std::shared_ptr<DisplayObject> releases = releaseStage_.lock())
        releases->removeEventListener(releaseListener_);
    releaseStage_.reset();
    releaseListener_ = 0;
}

// A frame is used once: off screen it keeps only what late click feedback needs.
void AbstractToolDialog::leaveScreen() {
    // Remembered for showClickAnimation(), which may still be called after the removal.
    if (stage())
        topLayer_ = stage()->shared_from_this();
    processTimer_.reset();
    removeEventListener(removalListener_);
    stopHandleDrag();
}

} // namespace lumeno::dialogs
