#include "raster/BlurFilter.h"
#include "raster/ThreadPool.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace raster {
namespace {

// One bright pixel in a dark opaque row shows the box's weights directly.
std::vector<int> blurredRow(double amount) {
    BitmapData row(9, 1, false, 0xFF000000);
    row.setPixel(4, 0, 0xFFF0F0F0); // level 240
    BlurFilter(amount, 1, 1).apply(row);
    std::vector<int> levels;
    for (int x = 0; x < 9; ++x)
        levels.push_back(fixtures::channel(row.getPixel(x, 0), 16));
    return levels;
}

TEST(BlurFilter, BoxWeightsFollowTheAmount) {
    EXPECT_EQ(blurredRow(1), (std::vector<int>{0, 0, 0, 0, 240, 0, 0, 0, 0}));
    EXPECT_EQ(blurredRow(3), (std::vector<int>{0, 0, 0, 80, 80, 80, 0, 0, 0}));
    // Four pixels: whole neighbours at ±1, half weights at ±2, total 4.
    EXPECT_EQ(blurredRow(4), (std::vector<int>{0, 0, 30, 60, 60, 60, 30, 0, 0}));
    EXPECT_EQ(blurredRow(5), (std::vector<int>{0, 0, 48, 48, 48, 48, 48, 0, 0}));
}

TEST(BlurFilter, EdgesClampSoOpaqueStaysOpaqueAndFlatStaysFlat) {
    BitmapData bitmap(12, 7, false, 0xFF336699);
    BlurFilter(6.5, 3.2, 3).apply(bitmap);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        ASSERT_EQ(bitmap.pixels()[i], 0xFF336699u);
}

TEST(BlurFilter, PremultipliedValuesKeepTheColourWhileAlphaFades) {
    BitmapData bitmap(11, 11, true, 0);
    bitmap.fillRect({4, 4, 3, 3}, 0xFF20A040);
    BlurFilter(4, 4, 3).apply(bitmap);
    int faded = 0;
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        const std::uint32_t p = bitmap.pixels()[i];
        if (p >> 24 == 0)
            continue;
        faded += (p >> 24) < 255;
        // Rounding of faint pixels may move a channel by a level or two.
        EXPECT_NEAR(fixtures::channel(p, 16), 0x20, 2) << i;
        EXPECT_NEAR(fixtures::channel(p, 8), 0xA0, 2) << i;
        EXPECT_NEAR(fixtures::channel(p, 0), 0x40, 2) << i;
    }
    EXPECT_GT(faded, 20);
}

TEST(BlurFilter, VerticalMatchesHorizontalOfTheTransposedPicture) {
    auto source = fixtures::noiseBitmap(40, 30);
    BitmapData transposed(30, 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            transposed.setPixel(y, x, source->getPixel(x, y));
    BlurFilter(1, 5.5, 2).apply(*source);
    BlurFilter(5.5, 1, 2).apply(transposed);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(source->getPixel(x, y), transposed.getPixel(y, x)) << x << "," << y;
}

// One pass into another bitmap streams rows band by band; in place it goes through a buffer.
TEST(BlurFilter, OnePassGivesTheSameBytesStreamedAndInPlace) {
    auto bitmap = fixtures::noiseBitmap(300, 280);
    BitmapData streamed(300, 280);
    BlurFilter(4.4, 9, 1).apply(streamed, *bitmap);
    BlurFilter(4.4, 9, 1).apply(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(streamed, *bitmap));
}

// Every pass count streams band by band; in place, each band keeps the rows within reach of its
// edges before any band writes, so no band reads rows its neighbour has already written. Narrow
// and tall, so the picture spans several bands; reaches and pass counts set how far the windows
// read past a band's edge.
TEST(BlurFilter, InPlaceGivesTheSameBytesAsIntoAnotherBitmapOnSeveralThreads) {
    struct Case {
        double amount;
        int passes;
    };
    ThreadPool::setThreadCount(4);
    for (const Case& c : {Case{1.5, 2}, Case{1.5, 3}, Case{4, 1}, Case{9.4, 1}, Case{9.4, 2}}) {
        auto bitmap = fixtures::noiseBitmap(256, 2600, 5);
        BitmapData separate(256, 2600);
        BlurFilter(c.amount, c.amount, c.passes).apply(separate, *bitmap);
        BlurFilter(c.amount, c.amount, c.passes).apply(*bitmap);
        EXPECT_TRUE(fixtures::samePixels(separate, *bitmap)) << c.amount << ", " << c.passes << " passes";
    }
    ThreadPool::setThreadCount(0);
}

TEST(BlurFilter, ZeroPassesOrSmallAmountsCopy) {
    auto source = fixtures::noiseBitmap(10, 10);
    for (const BlurFilter& filter : {BlurFilter(8, 8, 0), BlurFilter(1, 0.5, 3)}) {
        BitmapData target(10, 10);
        filter.apply(target, *source);
        EXPECT_TRUE(fixtures::samePixels(target, *source));
    }
}

TEST(BlurFilter, AmountsBeyondThePictureAverageItWithoutFailing) {
    BitmapData bitmap(3, 2, false, 0xFF000000);
    bitmap.setPixel(0, 0, 0xFFFFFFFF);
    BlurFilter(1e9, 1e9, 2).apply(bitmap);
    const int level = fixtures::channel(bitmap.getPixel(2, 1), 16);
    EXPECT_GT(level, 0);
    EXPECT_LT(level, 255);
}

} // namespace
} // namespace raster
