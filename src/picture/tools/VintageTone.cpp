/*
 * Applies the vintage look with a grain texture built once and reused by each call. The colour
 * step must come first: it writes the target from the source, and grain and vignette then work on
 * that target.
 */
#include "picture/tools/VintageTone.h"

#include "picture/utils/FilmGrain.h"
#include "picture/utils/ImageProcessing.h"

namespace tools {

using utils::ImageProcessing;

VintageTone::VintageTone(std::uint64_t grainSeed)
    : grain_(utils::FilmGrain::generate(utils::FilmGrain::SIZE, utils::FilmGrain::SIZE, grainSeed)) {}

void VintageTone::apply(raster::BitmapData& target, const raster::BitmapData& source, double age,
                        double vignette, double grain, double scale) const {
    target.lock();
    ImageProcessing::vintageColor(target, source, age);
    ImageProcessing::overlayGrain(target, *grain_, grain);
    ImageProcessing::vintageVignette(target, vignette, scale);
    target.unlock();
}

} // namespace tools
