#pragma once

#include "picture/utils/CircleMark.h"
#include "raster/BitmapData.h"

#include <vector>

namespace tools {

// The blemish tool's picture work: one soft patch per mark, in the order the marks were
// placed, each working on the result of the ones before.
class BlemishRemoval {
public:
    // In place. scale: how many times larger the picture is than the one the marks were placed
    // on (the marks come already scaled); it sizes each patch's core, see utils::BlemishPatch.
    static void apply(raster::BitmapData& working, const std::vector<utils::CircleMark>& marks,
                      double scale = 1);
};

} // namespace tools
