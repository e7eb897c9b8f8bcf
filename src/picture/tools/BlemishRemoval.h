#pragma once

#include "picture/utils/CircleMark.h"
#include "raster/BitmapData.h"

#include <vector>

namespace tools {

// The blemish tool's picture work: one soft patch per mark, in the order the marks were
// placed, each working on the result of the ones before.
class BlemishRemoval {
public:
    // In place.
    static void apply(raster::BitmapData& working, const std::vector<utils::CircleMark>& marks);
};

} // namespace tools
