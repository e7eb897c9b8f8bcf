#include "lumeno/view/CircleLayer.h"
#include "picture/tools/RedEyeCorrection.h"

#include <gtest/gtest.h>

namespace {

using lumeno::view::CircleLayer;
using tools::RedEyeCorrection;

// The red-eye dialog corrects through the marks as the circle layer draws them; a recipe's replay
// draws them with RedEyeCorrection::renderMask. The correction only asks whether a mask pixel is
// zero, so the two must agree on that for the replay to give the dialog's picture.
TEST(CircleLayerMaskTest, MarksTheSamePixelsAsTheRedEyeMask) {
    CircleLayer layer;
    // Whole and fractional places, tiny and large marks, one over the edge and one off the photo.
    layer.addMark(3, 4, 5);
    layer.addMark(20.3, 7.65, 2.2);
    layer.addMark(41.5, -6.25, 9.75);
    layer.addMark(-3.9, 30.1, 0.4);
    layer.addMark(70, 70, 4);
    const int width = 50;
    const int height = 40;

    const raster::BitmapPtr drawn = layer.render(width, height, 1);
    const raster::BitmapPtr mask = RedEyeCorrection::renderMask(width, height, layer.marks());
    int marked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(drawn->getPixel(x, y) != 0, mask->getPixel(x, y) != 0) << x << ", " << y;
            marked += mask->getPixel(x, y) != 0;
        }
    EXPECT_GT(marked, 100);
}

} // namespace
