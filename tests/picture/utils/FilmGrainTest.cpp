/*
 * Checks that generated grain is repeatable for a seed and is fine, opaque grey noise around level
 * 128.
 */
#include "picture/utils/FilmGrain.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace fixtures;
using utils::FilmGrain;

TEST(FilmGrainTest, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherBytes) {
    const auto first = FilmGrain::generate(64, 32);
    const auto second = FilmGrain::generate(64, 32);
    // The calls above omit the seed and take the default. This one moves it by one, enough to
    // change the pixels.
    const auto other = FilmGrain::generate(64, 32, FilmGrain::SEED + 1);
    EXPECT_EQ(pixelsOf(*first), pixelsOf(*second));
    EXPECT_NE(pixelsOf(*first), pixelsOf(*other));
}

TEST(FilmGrainTest, IsOpaqueGreyNoiseCentredOnMidGrey) {
    const auto grain = FilmGrain::generate(256, 256);
    double sum = 0;
    int lowest = 255, highest = 0;
    for (std::uint32_t p : pixelsOf(*grain)) {
        // An assertion that stops the test avoids up to 65,536 repeated failures.
        ASSERT_EQ(alpha(p), 255);
        ASSERT_TRUE(red(p) == green(p) && green(p) == blue(p));
        sum += red(p);
        lowest = std::min(lowest, red(p));
        highest = std::max(highest, red(p));
    }
    EXPECT_NEAR(sum / (256 * 256), 128, 1.0);
    // Noise, not a flat grey, and fine: never far from mid-grey.
    EXPECT_LT(lowest, 110);
    EXPECT_GT(highest, 146);
    // Every level must stay within 32 of 128.
    EXPECT_GE(lowest, 96);
    EXPECT_LE(highest, 160);
}

} // namespace
