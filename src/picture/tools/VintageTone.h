#pragma once

#include "raster/BitmapData.h"

#include <cstdint>

namespace tools {

// The Vintage Photo preview: the three steps of the library's vintage look with the dialog's
// slider values (each 0..1) and the dialog's own grain texture, made from its seed when the tool
// is built.
class VintageTone {
public:
    static constexpr double DEFAULT_AGE = 0.35;
    static constexpr double DEFAULT_VIGNETTE = 0.4;
    static constexpr double DEFAULT_GRAIN = 0.75;
    // Not the library's seed: the dialog's grain is a texture of its own.
    static constexpr std::uint64_t GRAIN_SEED = 0x56696E74616765ULL;

    explicit VintageTone(std::uint64_t grainSeed = GRAIN_SEED);

    const raster::BitmapData& grainTexture() const { return *grain_; }

    // Target from source. scale: how many times larger the source is than the picture the
    // sliders were set on; it sizes the vignette (the grain is fitted to the picture anyway).
    void apply(raster::BitmapData& target, const raster::BitmapData& source, double age, double vignette,
               double grain, double scale = 1) const;

private:
    raster::BitmapPtr grain_;
};

} // namespace tools
