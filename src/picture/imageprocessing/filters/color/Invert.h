#pragma once

#include "picture/imageprocessing/filters/color/LUTFilter.h"

namespace imageprocessing::filters::color {

// Every plane value v becomes 255 − v. The tables are cached.
class Invert final : public LUTFilter {
public:
    Invert() : LUTFilter(true) {}

    void apply(core::Image& image) override;
};

} // namespace imageprocessing::filters::color
