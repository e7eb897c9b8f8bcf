#include "picture/tools/VintageTone.h"

#include "picture/utils/FilmGrain.h"
#include "picture/utils/ImageProcessing.h"

namespace tools {

using utils::ImageProcessing;

VintageTone::VintageTone()
    : grain_(utils::FilmGrain::generate(utils::FilmGrain::SIZE, utils::FilmGrain::SIZE, GRAIN_SEED)) {}

void VintageTone::apply(raster::BitmapData& target, const raster::BitmapData& source, double age,
                        double vignette, double grain) const {
    target.lock();
    ImageProcessing::vintageColor(target, source, age);
    ImageProcessing::overlayGrain(target, *grain_, grain);
    ImageProcessing::vintageVignette(target, vignette);
    target.unlock();
}

} // namespace tools
