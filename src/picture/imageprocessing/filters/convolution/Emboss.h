#pragma once

#include "picture/imageprocessing/filters/convolution/Convolution.h"

namespace imageprocessing::filters::convolution {

// Relief: the kernel −4 −2 0 / −2 2 2 / 0 2 4 over 2.2, edges clamped, alpha kept. The kernel
// sums to 2, so a flat area keeps 2 / 2.2 of its level; edges rising towards the lower right
// brighten and those rising towards the upper left darken.
class Emboss final : public Convolution {
public:
    Emboss();
};

} // namespace imageprocessing::filters::convolution
