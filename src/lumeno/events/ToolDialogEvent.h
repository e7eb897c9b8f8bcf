#pragma once

#include "picture/recipe/Step.h"
#include "platform/events/CopyableEvent.h"
#include "raster/BitmapData.h"

#include <cstddef>

namespace lumeno::events {

// A tool ends: "apply" carries the edited bitmap and the step that made it, for the edit recipe
// (none when the tool cannot say); "discard" may carry the untouched source. "outOfMemory" says
// a picture the tool needed could not be had; the tool is discarded next. "heldMemory" gives the
// bytes the tool holds in copies of its own, which the history's budget leaves to it.
class ToolDialogEvent : public platform::events::CopyableEvent<ToolDialogEvent> {
public:
    static constexpr const char* APPLY = "apply";
    static constexpr const char* DISCARD = "discard";
    static constexpr const char* OUT_OF_MEMORY = "outOfMemory";
    static constexpr const char* HELD_MEMORY = "heldMemory";

    explicit ToolDialogEvent(std::string type, raster::BitmapPtr bitmapData = nullptr, bool bubbles = false,
                             bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), bitmapData(std::move(bitmapData)) {}

    ToolDialogEvent(std::string type, raster::BitmapPtr bitmapData, recipe::Step step)
        : CopyableEvent(std::move(type), false, false), bitmapData(std::move(bitmapData)),
          step(std::move(step)) {}

    raster::BitmapPtr bitmapData;
    std::optional<recipe::Step> step;
    std::size_t heldBytes = 0;
};

} // namespace lumeno::events
