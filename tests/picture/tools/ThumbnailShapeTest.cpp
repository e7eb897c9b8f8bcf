#include "picture/tools/Effects.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace fixtures;
using tools::Effects;

// Red in the first half along its longer side, blue in the second, half transparent, so a
// thumbnail shows both ends and the white it is drawn over.
raster::BitmapData twoHalves(int width, int height) {
    raster::BitmapData photo(width, height, true, 0x80FF0000u);
    if (width >= height)
        photo.fillRect({width / 2, 0, width - width / 2, height}, 0x800000FFu);
    else
        photo.fillRect({0, height / 2, width, height - height / 2}, 0x800000FFu);
    return photo;
}

struct ShapeCase {
    const char* name;
    int photoWidth;
    int photoHeight;
    int width;
    int height;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ThumbnailShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ThumbnailShape, KeepsTheShorterSideAt60UpToAMegapixelAndShowsBothEnds) {
    const ShapeCase& c = GetParam();
    const raster::BitmapPtr base = Effects::baseThumbnail(twoHalves(c.photoWidth, c.photoHeight));
    ASSERT_EQ(base->width(), c.width);
    ASSERT_EQ(base->height(), c.height);
    EXPECT_LE(static_cast<long long>(base->width()) * base->height(), Effects::MAX_THUMBNAIL_PIXELS);
    EXPECT_FALSE(base->transparent());
    const std::uint32_t first = base->getPixel(0, 0);
    const std::uint32_t last = base->getPixel(base->width() - 1, base->height() - 1);
    // Half-transparent red and blue over white.
    EXPECT_TRUE(near(first, rgb(255, 127, 127), 2)) << std::hex << first;
    EXPECT_TRUE(near(last, rgb(127, 127, 255), 2)) << std::hex << last;
}

INSTANTIATE_TEST_SUITE_P(
    Photos, ThumbnailShape,
    testing::Values(ShapeCase{"Portrait", 600, 1200, 60, 120}, ShapeCase{"SmallIsEnlarged", 30, 20, 90, 60},
                    ShapeCase{"OneTo250Tall", 4, 1000, 60, 15000},
                    ShapeCase{"OneTo250Wide", 1000, 4, 15000, 60},
                    ShapeCase{"OnePixelBy250", 1, 250, 60, 15000},
                    // Past 1 : 277 the shape stays and the thumbnail stops at a megapixel.
                    ShapeCase{"OneBy20000", 1, 20000, 7, 141421},
                    ShapeCase{"20000ByOne", 20000, 1, 141421, 7},
                    // The shorter side would be below a pixel: one pixel, and a megapixel long.
                    ShapeCase{"OneByTwoMillion", 1, 2'000'000, 1, 1'000'000},
                    ShapeCase{"TwoMillionByOne", 2'000'000, 1, 1'000'000, 1}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

} // namespace
