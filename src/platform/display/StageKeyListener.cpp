/*
 * Ties a key-down listener on the stage to the owner's stay there: the owner's added event calls
 * listen(), and its removed event or this object's destruction calls stop(). The stage is held
 * weakly, so stop() can run after the stage is gone.
 */
#include "platform/display/StageKeyListener.h"

#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"

namespace platform::display {

StageKeyListener::StageKeyListener(DisplayObject& owner, Handler onKey)
    : owner_(owner), onKey_(std::move(onKey)) {
    owner_.addEventListener(events::DisplayEvents::ADDED_TO_STAGE, [this](events::Event&) { listen(); });
    owner_.addEventListener(events::DisplayEvents::REMOVED_FROM_STAGE, [this](events::Event&) { stop(); });
}

StageKeyListener::~StageKeyListener() {
    stop();
}

void StageKeyListener::listen() {
    Stage* onStage = owner_.stage();
    // A nonzero id means it is already listening; registering again would call the handler twice
    // per key.
    if (!onStage || listener_)
        return;
    stage_ = onStage->shared_from_this();
    listener_ = onStage->addEventListener<events::KeyboardEvent>(
        events::KeyboardEvent::KEY_DOWN, [this](events::KeyboardEvent& event) { onKey_(event); });
}

void StageKeyListener::stop() {
    if (std::shared_ptr<DisplayObject> keys = stage_.lock())
        keys->removeEventListener(listener_);
    stage_.reset();
    listener_ = 0;
}

} // namespace platform::display
