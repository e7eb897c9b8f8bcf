#include "raster/ResampleBilinear.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace raster {
namespace {

// Feeds the source a row at a time, as a streamed decoder does.
BitmapPtr shrinkRowByRow(const BitmapData& source, int width, int height) {
    auto target = BitmapData::forOverwrite(width, height, source.transparent());
    BilinearRowShrink shrink(source.width(), source.height(), *target);
    for (int y = 0; y < source.height(); ++y) {
        std::memcpy(shrink.nextRow(), source.row(y), std::size_t(source.width()) * sizeof(std::uint32_t));
        shrink.rowWritten();
    }
    return target;
}

TEST(BilinearRowShrink, GivesResampleBilinearsPixelsForEveryShape) {
    struct Case {
        int sourceWidth, sourceHeight, width, height;
        bool transparent;
    };
    const Case cases[] = {
        {97, 83, 61, 52, true},  // an uneven shrink of both sides, translucent
        {97, 83, 61, 52, false}, // the same, opaque
        {40, 30, 40, 30, true},  // no shrink: each target row is its own source row
        {300, 7, 13, 1, true},   // a single target row between two source rows
        {1, 50, 1, 9, true},     // one pixel wide, read as pairs of itself
        {50, 1, 9, 1, false},    // one row
        {64, 64, 63, 2, true},   // many source rows skipped between target rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x"
                                        << c.height << (c.transparent ? " translucent" : " opaque"));
        const auto source = fixtures::noiseBitmap(c.sourceWidth, c.sourceHeight, 5, c.transparent);
        const auto expected = resampleBilinear(*source, c.width, c.height);
        const auto streamed = shrinkRowByRow(*source, c.width, c.height);
        EXPECT_EQ(streamed->transparent(), expected->transparent());
        EXPECT_TRUE(fixtures::samePixels(*streamed, *expected));
    }
}

} // namespace
} // namespace raster
