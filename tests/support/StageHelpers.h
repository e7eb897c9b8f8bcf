#pragma once

#include "lumeno/components/ClickAnimation.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <QPointF>

// Small questions and gestures that tests of views, dialogs and whole flows put to a stage.
namespace stage_helpers {

inline QPointF centreOf(const platform::display::DisplayObject& object) {
    return object.bounds(nullptr).center();
}

inline int clickAnimations(const platform::display::Stage& stage) {
    int count = 0;
    for (const auto& child : stage.children())
        count += dynamic_cast<lumeno::components::ClickAnimation*>(child.get()) != nullptr;
    return count;
}

// A real drag, one frame between press, move and release, as views that follow the pointer
// per frame read it.
inline void drag(platform::display::Stage& stage, platform::motion::ManualClock& clock, QPointF from,
                 QPointF to) {
    stage.movePointer(from);
    stage.pressPointer(from);
    clock.advanceTicks(1);
    stage.movePointer(to);
    clock.advanceTicks(1);
    stage.releasePointer(to);
}

} // namespace stage_helpers
