#pragma once

#include "platform/events/CopyableEvent.h"
#include "raster/BitmapData.h"

namespace lumeno::events {

// A tool ends: "apply" carries the edited bitmap; "discard" may carry the untouched source.
class ToolDialogEvent : public platform::events::CopyableEvent<ToolDialogEvent> {
public:
    static constexpr const char* APPLY = "apply";
    static constexpr const char* DISCARD = "discard";

    explicit ToolDialogEvent(std::string type, raster::BitmapPtr bitmapData = nullptr, bool bubbles = false,
                             bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), bitmapData(std::move(bitmapData)) {}

    raster::BitmapPtr bitmapData;
};

} // namespace lumeno::events
