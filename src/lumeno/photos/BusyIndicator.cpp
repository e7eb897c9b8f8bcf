/*
 * Shows a waiting notice that is laid out at once but stays invisible and deaf to presses until
 * reveal(). The stage's frame clock drives the spinner: joining the stage registers a frame
 * handler, and leaving it or being destroyed removes that handler. A set clock_ means that a
 * handler is registered. Cancel only sends an event; taking the notice down is left to whoever
 * listens.
 */
#include "lumeno/photos/BusyIndicator.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <cmath>

namespace lumeno::photos {

using ::components::takeArtPart;
using ::dialogs::DialogManager;
using platform::display::DisplayObject;
using platform::events::DisplayEvents;
using platform::events::Event;

BusyIndicator::BusyIndicator(const QString& message) {
    const auto art = assets::Assets::create("BusyIndicatorAssets");
    bg_ = takeArtPart(art.get(), "bg");
    spinner_ = takeArtPart<platform::display::Clip>(art.get(), "spinner");
    const auto line = takeArtPart(art.get(), "message");
    if (auto* text = dynamic_cast<platform::display::TextField*>(line.get()); text && !message.isEmpty())
        text->setText(message);
    line->setTakesInput(false);
    spinner_->setTakesInput(false);
    addChild(bg_);
    addChild(spinner_);
    addChild(line);

    cancelButton_ = std::make_shared<components::LabelButton>(QString::fromLatin1(CANCEL));
    cancelButton_->setWidth(BUTTON_WIDTH);
    cancelButton_->setPosition(bg_->width() / 2 - BUTTON_WIDTH / 2.0,
                               bg_->height() - cancelButton_->height() - BUTTON_BOTTOM_MARGIN);
    cancelButton_->addEventListener(platform::events::MouseEvent::CLICK, [this](Event&) {
        // The listener of "cancel" may let go of the notice.
        const std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
        dispatchEvent(Event(DialogManager::CANCEL));
    });
    addChild(cancelButton_);
    AbstractView::setSize(bg_->width(), bg_->height());

    setAlpha(0);
    setChildrenTakeInput(false);
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { startSpinning(); });
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { stopSpinning(); });
}

BusyIndicator::~BusyIndicator() {
    // The frame handler captures this, so it must not stay with the clock after the notice is
    // gone.
    stopSpinning();
}

// Starts nothing: the spinner has been turning unseen since the notice joined the stage.
void BusyIndicator::reveal() {
    revealed_ = true;
    setAlpha(1);
    setChildrenTakeInput(true);
}

void BusyIndicator::startSpinning() {
    // A clock already held means the handler is in place; a second one would overwrite the id
    // needed to remove the first.
    if (clock_ || !stage())
        return;
    clock_ = &stage()->clock();
    spinHandler_ = clock_->addFrameHandler([this] { spin(); });
    spin();
}

void BusyIndicator::stopSpinning() {
    if (clock_)
        clock_->removeFrameHandler(spinHandler_);
    // Makes a repeated call harmless, as when the notice leaves the stage and is then destroyed.
    clock_ = nullptr;
}

// By the clock's time rather than by ticks, so a slow frame does not slow the turn.
void BusyIndicator::spin() {
    const int frames = spinner_->totalFrames();
    // Guards the remainder against a clip without frames. Frames count from 1: with twelve of
    // them, 1300 ms is 15.6 steps, which leaves 3.6 and shows frame 4.
    if (frames > 0)
        spinner_->gotoAndStop(1 + static_cast<int>(std::fmod(clock_->now() / SPIN_STEP_MS, frames)));
}

} // namespace lumeno::photos
