#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The Blur / Sharpen preview. Sharpness 0..100: from 50 up it sharpens, below 50 it blurs, and
// both amounts are divided by the displayed area (the picture's size as fitted to the screen),
// so the same slider position acts more strongly on a photo that is shown smaller.
class Sharpness {
public:
    static constexpr double NEUTRAL = 50;
    static constexpr int BLUR_PASSES = 2;

    // Slider position 0..1 to sharpness 0..100.
    static double sharpnessAt(double position) { return 100 * position; }
    // The sharpening strength for sharpness ≥ 50 on a displayed area of width × height.
    static double sharpenStrength(double sharpness, double displayedWidth, double displayedHeight);
    // The box blur amount, across and down, for sharpness < 50.
    static double blurAmount(double sharpness, double displayedWidth, double displayedHeight);

    // Target from source. amountScale multiplies the strength or the blur amount: it is how many
    // times larger the source is than the picture the slider was set on, so a blur of 3 pixels
    // there is one of 6 on a copy twice the size.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source, double sharpness,
                      double displayedWidth, double displayedHeight, double amountScale = 1);
};

} // namespace tools
