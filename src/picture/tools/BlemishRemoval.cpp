#include "picture/tools/BlemishRemoval.h"

#include "picture/utils/ImageProcessing.h"

namespace tools {

void BlemishRemoval::apply(raster::BitmapData& working, const std::vector<utils::CircleMark>& marks) {
    working.lock();
    for (const utils::CircleMark& mark : marks)
        utils::ImageProcessing::fixBlemish(working, mark);
    working.unlock();
}

} // namespace tools
