#pragma once

#include "picture/imageprocessing/filters/color/ColorMatrix.h"

namespace imageprocessing::filters::color {

// Each colour channel × contrast, rounded and clamped; no offset, so dark levels barely move.
class QuickContrastCorrection final : public ColorMatrix {
public:
    explicit QuickContrastCorrection(double contrast = 1.2);

    double contrast() const { return contrast_; }

private:
    double contrast_;
};

} // namespace imageprocessing::filters::color
