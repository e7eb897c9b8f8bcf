#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The photo import's picture rules: the scale a photo is held at for the screen (its shorter
// side brought down to maxPx) and the sharpening afterwards that makes up for the downscaling.
// The photo decoder decodes at that scale and stands the photo upright itself.
class ImportScaling {
public:
    static constexpr int MIN_PX = 640;

    // The integer part of max(640, 0.85 × the shorter stage side).
    static int maxPx(int stageWidth, int stageHeight);
    // min(1, max(maxPx / width, maxPx / height)): the shorter side becomes maxPx, the longer
    // may exceed it, and a photo already small enough keeps its size.
    static double scaleFor(int width, int height, int maxPx);
    // 10 / originalScale, where originalScale = 1 / scale.
    static double sharpenStrength(double originalScale) { return 10 / originalScale; }
    // In place: the delayed sharpening of a freshly imported photo. strengthScale multiplies the
    // strength: it is how many times larger the photo is than the imported bitmap, so a copy at
    // the photo's full size (strengthScale = originalScale) gets 10, as an unshrunk photo does.
    static void sharpen(raster::BitmapData& photo, double originalScale, double strengthScale = 1);
    // The same sharpening of source written into target (of its size), whose pixels it never reads.
    static void sharpen(raster::BitmapData& target, const raster::BitmapData& source, double originalScale,
                        double strengthScale);
};

} // namespace tools
