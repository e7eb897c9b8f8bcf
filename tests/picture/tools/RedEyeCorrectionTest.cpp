#include "picture/tools/RedEyeCorrection.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using tools::RedEyeCorrection;

TEST(RedEyeCorrectionTest, OnlyClearlyRedPixelsLoseTheirRed) {
    struct Case {
        std::uint32_t in;
        std::uint32_t out;
    };
    const Case cases[] = {
        {rgb(200, 40, 40), rgb(40, 40, 40)},
        {rgb(100, 60, 50), rgb(100, 60, 50)},     // ratio 1.818
        {rgb(185, 100, 100), rgb(185, 100, 100)}, // ratio exactly 1.85
        {rgb(186, 100, 101), rgb(100, 100, 101)}, // ratio 1.851; (100 + 101) / 2 rounded down
        {rgb(90, 0, 0), rgb(0, 0, 0)},            // no green or blue: infinitely red
        {rgb(0, 0, 0), rgb(0, 0, 0)},
        {argb(120, 200, 40, 40), argb(120, 40, 40, 40)},
    };
    raster::BitmapData picture(std::size(cases), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        picture.setPixel(i, 0, cases[i].in);
    const auto mask = RedEyeCorrection::renderMask(picture.width(), 1, {{-1, -50, 100, 100}});
    const auto result = RedEyeCorrection::correct(picture, *mask);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(result->getPixel(i, 0), cases[i].out) << "case " << i;
}

TEST(RedEyeCorrectionTest, PixelsOutsideEveryCircleNeverChange) {
    const auto picture = flat(20, 20, rgb(250, 0, 0));
    // A disc of diameter 6 at (2, 2) and one half outside the picture's right edge.
    const auto mask = RedEyeCorrection::renderMask(20, 20, {{2, 2, 6, 6}, {17, 10, 6, 6}});
    const auto result = RedEyeCorrection::correct(picture, *mask);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool marked = mask->getPixel(x, y) != 0;
            EXPECT_EQ(result->getPixel(x, y), marked ? rgb(0, 0, 0) : rgb(250, 0, 0)) << x << "," << y;
        }
    EXPECT_NE(mask->getPixel(5, 5), 0u);
    EXPECT_NE(mask->getPixel(19, 13), 0u);
    EXPECT_EQ(mask->getPixel(10, 10), 0u);
}

TEST(RedEyeCorrectionTest, TheMaskIncludesEveryPixelTheDiscTouches) {
    // A disc of radius 2.5 centred on (5, 5): pixel (5, 5) lies wholly inside; (2, 5) is
    // touched over a sliver half a pixel wide; (3, 3)'s nearest corner (4, 4) is 1.41 from the
    // centre. (1, 5) and (7, 7) lie at 3 and 2.83, outside.
    const auto mask = RedEyeCorrection::renderMask(10, 10, {{2.5, 2.5, 5, 5}});
    for (auto [x, y] : {std::pair{5, 5}, std::pair{2, 5}, std::pair{3, 3}})
        EXPECT_NE(mask->getPixel(x, y), 0u) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 5}, std::pair{7, 7}})
        EXPECT_EQ(mask->getPixel(x, y), 0u) << x << "," << y;
}

// The marks alone, with a mask only over the box they touch, must give what the full-size mask
// gives: every pixel a disc touches at its edge, marks partly or wholly off the picture, at
// fractional positions, overlapping, or of no size.
TEST(RedEyeCorrectionTest, TheMarksAloneCorrectAsTheFullMaskDoes) {
    const struct {
        const char* name;
        std::vector<utils::CircleMark> marks;
    } cases[] = {
        {"inside", {{10.3, 7.6, 9.7, 9.7}}},
        {"off every edge", {{-4.2, 11, 9, 9}, {55.5, 20.25, 13, 13}, {25, -6.5, 8.8, 8.8}, {30, 36.1, 7, 7}}},
        {"overlapping", {{12, 12, 10, 10}, {16.5, 14.5, 10, 10}}},
        {"far apart", {{1.5, 1.5, 3, 3}, {52.75, 33.25, 4.5, 4.5}}},
        {"wholly off", {{-20, 5, 10, 10}, {5, 60, 10, 10}}},
        {"of no size", {{20, 20, 0, 0}}},
        {"none", {}},
    };
    const auto picture = noiseBitmap(61, 40, 7);
    // Red enough in places for the correction to show.
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if ((x + y) % 3 == 0)
                picture->setPixel(x, y, (picture->getPixel(x, y) & 0xFFFF0000u) | 0x00001010u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mask = RedEyeCorrection::renderMask(picture->width(), picture->height(), c.marks);
        EXPECT_TRUE(samePixels(*RedEyeCorrection::correct(*picture, c.marks),
                               *RedEyeCorrection::correct(*picture, *mask)));
    }
}

TEST(RedEyeCorrectionTest, ThePictureOnDisplayIsNotWritten) {
    const auto picture = flat(4, 4, rgb(250, 10, 10));
    const auto mask = RedEyeCorrection::renderMask(4, 4, {{0, 0, 4, 4}});
    const auto result = RedEyeCorrection::correct(picture, *mask);
    EXPECT_EQ(picture.getPixel(1, 1), rgb(250, 10, 10));
    EXPECT_EQ(result->getPixel(1, 1), rgb(10, 10, 10));
}

} // namespace
