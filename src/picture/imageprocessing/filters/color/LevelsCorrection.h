#pragma once

#include "picture/imageprocessing/filters/color/LUTFilter.h"

#include "picture/imageprocessing/core/Histogram.h"
#include "raster/BitmapData.h"

#include <vector>

namespace imageprocessing::filters::color {

// A levels stretch per plane: level from[c] maps to 1, to[c] to 255, linearly in between (the
// ramp 0.5 + 255·(v − from) / (to − from), rounded half up and clamped), everything below from
// to 0. When from equals to the table is a hard threshold: below → 0, at → 1, above → 255.
//
// Automatic (the default) finds from and to in the image's own histogram: each end clips about
// 0.6 % of the samples of all planes together. Otherwise the caller's from, to and gamma are
// used (missing planes take 0, 255 and 1); a gamma other than 1 bends the ramp between the two
// ends as x^(1 / gamma). BINARY images are refused (errors::InvalidImageFormatError).
class LevelsCorrection final : public LUTFilter {
public:
    explicit LevelsCorrection(bool automatic = true) : automatic_(automatic) {}

    void apply(core::Image& image) override;
    // The bytes of an RGB image loaded from the bitmap, levelled and rendered back over it
    // (opaque), without the image: no picture-size memory is taken.
    void applyToColours(raster::BitmapData& bitmap);

    bool automatic() const { return automatic_; }
    void setAutomatic(bool automatic) { automatic_ = automatic; }
    const std::vector<double>& from() const { return from_; }
    void setFrom(std::vector<double> from) { from_ = std::move(from); }
    const std::vector<double>& to() const { return to_; }
    void setTo(std::vector<double> to) { to_ = std::move(to); }
    const std::vector<double>& gamma() const { return gamma_; }
    void setGamma(std::vector<double> gamma) { gamma_ = std::move(gamma); }

private:
    void findStretch(const core::Histogram& histogram);
    void fillTables(std::size_t planes);
    void resetStretch(std::size_t planes);
    void fillTable(Table& table, double from, double to, double gamma) const;

    bool automatic_;
    std::vector<double> from_;
    std::vector<double> to_;
    std::vector<double> gamma_;
};

} // namespace imageprocessing::filters::color
