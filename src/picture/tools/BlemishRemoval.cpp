#include "picture/tools/BlemishRemoval.h"

#include "picture/utils/BlemishPatch.h"

namespace tools {

void BlemishRemoval::apply(raster::BitmapData& working, const std::vector<utils::CircleMark>& marks,
                           double scale) {
    working.lock();
    // The patch itself rather than ImageProcessing::fixBlemish, whose scale argument is kept
    // unused: at scale 1 the two paint the same.
    for (const utils::CircleMark& mark : marks)
        utils::BlemishPatch(mark, scale).paint(working);
    working.unlock();
}

} // namespace tools
