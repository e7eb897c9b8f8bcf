/*
 * Configures the inherited convolution once, at construction; the pixel work stays with the base
 * class.
 */
#include "picture/imageprocessing/filters/convolution/Emboss.h"

namespace imageprocessing::filters::convolution {

Emboss::Emboss() {
    convolution().setMatrix({-4, -2, 0, -2, 2, 2, 0, 2, 4});
    convolution().setDivisor(2.2);
    convolution().setBias(0);
}

} // namespace imageprocessing::filters::convolution
