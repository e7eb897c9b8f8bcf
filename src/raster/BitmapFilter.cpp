/*
 * Clips a filter's run to the shared area, then marks the target.
 */
#include "raster/BitmapFilter.h"

#include <algorithm>

namespace raster {

void BitmapFilter::apply(BitmapData& target, const BitmapData& source) const {
    // Sizes 100×50 and 80×60 give 80×50.
    run(target, source, std::min(target.width(), source.width()), std::min(target.height(), source.height()));
    target.markChanged();
}

} // namespace raster
