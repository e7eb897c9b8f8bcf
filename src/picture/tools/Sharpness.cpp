/*
 * Sharpens or blurs according to the side of neutral the value lies on; exactly 50 goes to the
 * sharpen filter with strength 0. The displayed sides must not be zero, as their product is a
 * divisor.
 */
#include "picture/tools/Sharpness.h"

#include "raster/BlurFilter.h"
#include "raster/SharpenFilter.h"

namespace tools {

double Sharpness::sharpenStrength(double sharpness, double displayedWidth, double displayedHeight) {
    // Sharpness 64 shown at 1000 × 800 gives 14 / 2.8 = 5.
    return (sharpness - NEUTRAL) / (displayedWidth * displayedHeight * 0.0000035);
}

double Sharpness::blurAmount(double sharpness, double displayedWidth, double displayedHeight) {
    // Sharpness 10 at that size gives 40 / 20 = 2.
    return (NEUTRAL - sharpness) / (displayedWidth * displayedHeight * 0.000025);
}

void Sharpness::apply(raster::BitmapData& target, const raster::BitmapData& source, double sharpness,
                      double displayedWidth, double displayedHeight, double amountScale) {
    if (sharpness >= NEUTRAL) {
        raster::SharpenFilter(sharpenStrength(sharpness, displayedWidth, displayedHeight) * amountScale)
            .apply(target, source);
    } else {
        const double amount = blurAmount(sharpness, displayedWidth, displayedHeight) * amountScale;
        raster::BlurFilter(amount, amount, BLUR_PASSES).apply(target, source);
    }
}

} // namespace tools
