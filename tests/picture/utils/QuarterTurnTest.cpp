/*
 * Covers the two ways to reorient a picture: rotateBy90 returns a new bitmap, while flipBitmap
 * rewrites the one it is given. Small pictures with distinguishable pixels reveal any pixel that
 * lands in the wrong place, and a larger one exercises the row sharing between threads. The two
 * functions are also checked against each other, since flipping both ways equals a half turn.
 */
#include "picture/utils/ImageProcessing.h"
#include "raster/ThreadPool.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using utils::ImageProcessing;

TEST(QuarterTurnTest, ClockwiseTurnOfThreeByTwoReadsTheLeftColumnBottomUp) {
    // a b c
    // d e f
    const auto source = bitmapOf(3, 2, {1, 2, 3, 4, 5, 6});
    const auto turned = ImageProcessing::rotateBy90(1, source);
    ASSERT_EQ(turned->width(), 2);
    ASSERT_EQ(turned->height(), 3);
    // Read in rows of two this is d a, e b, f c: each source column, from the bottom up, becomes a
    // row.
    EXPECT_EQ(pixelsOf(*turned), (std::vector<std::uint32_t>{4, 1, 5, 2, 6, 3}));
}

TEST(QuarterTurnTest, EachCountMapsEveryPixelExactly) {
    const auto source = numbered(5, 3);
    const int w = 5, h = 3;
    for (int turns : {1, 2, 3}) {
        SCOPED_TRACE(turns);
        const auto turned = ImageProcessing::rotateBy90(turns, source);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t expected = source.getPixel(x, y);
                // Odd turns swap the sides, so the result is 3 wide and 5 high. The source's top
                // left pixel goes to (2, 0) after one turn, (4, 2) after two and (0, 4) after
                // three.
                if (turns == 1)
                    EXPECT_EQ(turned->getPixel(h - 1 - y, x), expected);
                else if (turns == 2)
                    EXPECT_EQ(turned->getPixel(w - 1 - x, h - 1 - y), expected);
                else
                    EXPECT_EQ(turned->getPixel(y, w - 1 - x), expected);
            }
    }
}

TEST(QuarterTurnTest, CountsThatDoNotTurnGiveASeparateEqualCopy) {
    auto source = numbered(4, 3);
    // Negative counts do not wrap: −1 is not three turns and −3 is not one. Both give a plain
    // copy.
    for (int turns : {0, 4, 8, -1, -3, -6}) {
        SCOPED_TRACE(turns);
        const auto copy = ImageProcessing::rotateBy90(turns, source);
        // Even without a turn the caller gets its own bitmap, never an alias of the argument.
        EXPECT_NE(copy.get(), &source);
        EXPECT_EQ(copy->width(), 4);
        EXPECT_EQ(pixelsOf(*copy), pixelsOf(source));
    }
}

TEST(QuarterTurnTest, CountsWrapModuloFourAndNeverChangeTheArgument) {
    const auto source = numbered(4, 3);
    const auto before = pixelsOf(source);
    // 5 leaves a remainder of 1 and 7 a remainder of 3.
    EXPECT_EQ(pixelsOf(*ImageProcessing::rotateBy90(5, source)),
              pixelsOf(*ImageProcessing::rotateBy90(1, source)));
    EXPECT_EQ(pixelsOf(*ImageProcessing::rotateBy90(7, source)),
              pixelsOf(*ImageProcessing::rotateBy90(3, source)));
    EXPECT_EQ(pixelsOf(source), before);
}

TEST(QuarterTurnTest, FourClockwiseTurnsComeBackToTheSource) {
    const auto source = numbered(5, 2);
    auto turned = ImageProcessing::rotateBy90(1, source);
    // With the turn above, this makes four. The sides alternate between 2 × 5 and 5 × 2 on the
    // way.
    for (int i = 0; i < 3; ++i)
        turned = ImageProcessing::rotateBy90(1, *turned);
    EXPECT_EQ(pixelsOf(*turned), pixelsOf(source));
}

TEST(FlipTest, BothFlagsEqualAHalfTurn) {
    // With an odd height the middle row has no partner and must be mirrored within itself. The
    // single row and single column are the extremes of that.
    for (auto [w, h] : {std::pair{4, 3}, std::pair{3, 4}, std::pair{1, 5}, std::pair{5, 1}}) {
        auto bitmap = numbered(w, h);
        // The half turn must be taken first, because the flip below overwrites the bitmap it is
        // compared with.
        const auto halfTurn = ImageProcessing::rotateBy90(2, bitmap);
        ImageProcessing::flipBitmap(bitmap, true, true);
        EXPECT_EQ(pixelsOf(bitmap), pixelsOf(*halfTurn)) << w << "x" << h;
    }
}

TEST(FlipTest, FlipMovesRowsAndMirrorMovesColumns) {
    // 1 2 3
    // 4 5 6
    auto flipped = bitmapOf(3, 2, {1, 2, 3, 4, 5, 6});
    ImageProcessing::flipBitmap(flipped, true, false);
    EXPECT_EQ(pixelsOf(flipped), (std::vector<std::uint32_t>{4, 5, 6, 1, 2, 3}));

    auto mirrored = bitmapOf(3, 2, {1, 2, 3, 4, 5, 6});
    ImageProcessing::flipBitmap(mirrored, false, true);
    EXPECT_EQ(pixelsOf(mirrored), (std::vector<std::uint32_t>{3, 2, 1, 6, 5, 4}));
}

// Large enough for the workers to share the rows, with an odd height whose middle row stays.
TEST(FlipTest, ALargePictureMovesEveryPixelWhereverTheRowsAreShared) {
    const auto source = noiseBitmap(640, 301, 3);
    for (int threads : {1, 4}) {
        // The thread count is set through a static call and outlives this test, hence the reset
        // after the loops.
        raster::ThreadPool::setThreadCount(threads);
        for (const auto& [flip, mirror] :
             {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, flip " << flip << ", mirror " << mirror);
            const auto moved = source->clone();
            ImageProcessing::flipBitmap(*moved, flip, mirror);
            // One flag gathers 192,640 comparisons, so a failure is reported once for each
            // combination.
            bool same = true;
            for (int y = 0; y < 301; ++y)
                for (int x = 0; x < 640; ++x)
                    same = same && moved->getPixel(x, y) ==
                                       source->getPixel(mirror ? 639 - x : x, flip ? 300 - y : y);
            EXPECT_TRUE(same);
        }
    }
    raster::ThreadPool::setThreadCount(0);
}

TEST(FlipTest, NeitherFlagLeavesThePictureAndTwoFlipsUndoEachOther) {
    auto bitmap = numbered(5, 3);
    const auto before = pixelsOf(bitmap);
    ImageProcessing::flipBitmap(bitmap, false, false);
    EXPECT_EQ(pixelsOf(bitmap), before);
    ImageProcessing::flipBitmap(bitmap, true, false);
    ImageProcessing::flipBitmap(bitmap, true, false);
    EXPECT_EQ(pixelsOf(bitmap), before);
}

TEST(FlipTest, AFlipCountsAsAWrite) {
    auto bitmap = numbered(2, 2);
    const auto version = bitmap.version();
    ImageProcessing::flipBitmap(bitmap, false, true);
    // Only an increase is required, so a flip may raise the version by more than one.
    EXPECT_GT(bitmap.version(), version);
}

} // namespace
