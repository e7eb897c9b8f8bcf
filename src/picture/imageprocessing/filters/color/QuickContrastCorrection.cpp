/*
 * Builds a matrix of four rows of five with contrast on the first three diagonal places and 1 on
 * the fourth.
 */
#include "picture/imageprocessing/filters/color/QuickContrastCorrection.h"

namespace imageprocessing::filters::color {

QuickContrastCorrection::QuickContrastCorrection(double contrast)
    : ColorMatrix({contrast, 0, 0, 0, 0, 0, contrast, 0, 0, 0, 0, 0, contrast, 0, 0, 0, 0, 0, 1, 0}),
      contrast_(contrast) {}

} // namespace imageprocessing::filters::color
