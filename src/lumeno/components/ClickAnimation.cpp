/*
 * Plays a clip at the pointer and then removes its own container from the display tree. Joining a
 * stage hooks a handler to that stage's frame clock, and each tick checks how far the art has
 * played. Leaving the stage, finishing and destruction all unhook it through stopWatching().
 */
#include "lumeno/components/ClickAnimation.h"

#include "kit/assets/Assets.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"

namespace lumeno::components {

using platform::events::DisplayEvents;
using platform::events::Event;

ClickAnimation::ClickAnimation()
    : art_(std::dynamic_pointer_cast<platform::display::Clip>(
          assets::Assets::create("ClickAnimationAssets"))) {
    setTakesInput(false);
    setChildrenTakeInput(false);
    if (art_) {
        art_->setTakesInput(false);
        addChild(art_);
        art_->gotoAndPlay(1);
    }
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { watchFrames(); });
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { stopWatching(); });
}

ClickAnimation::~ClickAnimation() {
    stopWatching();
}

void ClickAnimation::showAtPointer(platform::display::Stage& stage) {
    auto animation = std::make_shared<ClickAnimation>();
    animation->setPosition(stage.pointerPosition().x(), stage.pointerPosition().y());
    stage.addChild(std::move(animation));
}

void ClickAnimation::watchFrames() {
    if (clock_ || !stage())
        return;
    clock_ = &stage()->clock();
    handler_ = clock_->addFrameHandler([this] { onFrame(); });
}

void ClickAnimation::stopWatching() {
    // The clock pointer doubles as the "watching" flag, so a repeated call does nothing.
    if (clock_)
        clock_->removeFrameHandler(handler_);
    clock_ = nullptr;
}

void ClickAnimation::onFrame() {
    // Frame 14 is still shown; the first tick that finds frame 15 or later ends the animation.
    // Without art, the first tick does.
    if (art_ && art_->currentFrame() <= LAST_FRAME)
        return;
    if (art_)
        art_->stop();
    stopWatching();
    // The parent may hold the last reference; keep this alive until the removal returns.
    std::shared_ptr<platform::display::DisplayObject> self = shared_from_this();
    if (platform::display::Container* holder = parent())
        holder->removeChild(*this);
}

} // namespace lumeno::components
