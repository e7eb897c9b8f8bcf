#pragma once

#include "raster/AffineTransform.h"

namespace raster {

enum class Sampling {
    Nearest,  // each target pixel takes the source pixel under its centre
    Bilinear, // the four source pixels around that point, weighted, on premultiplied values
};

enum class BlendMode {
    Normal,  // source over
    Overlay, // 2·b·t / 255 below b = 128, else 255 − 2·(255 − b)·(255 − t) / 255
};

// How drawBitmap lays a source over a target.
struct DrawOptions {
    // Maps source positions to target positions.
    AffineTransform transform;
    Sampling sampling = Sampling::Nearest;
    // Multiplies the source's alpha; clamped to 0..1.
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
};

} // namespace raster
