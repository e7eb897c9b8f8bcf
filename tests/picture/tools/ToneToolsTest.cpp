/*
 * Runs the three tone tools on tiny pictures whose results can be worked out by hand. Each apply
 * call reads a source and writes a separate target, so a slider can be moved repeatedly without
 * the effects piling up. Expected colours are exact where the arithmetic is known, while grain is
 * checked only for being present or absent.
 */
#include "picture/tools/SepiaTone.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using tools::SepiaTone;
using tools::VignetteTone;
using tools::VintageTone;

TEST(SepiaToneTest, SlidersSetTheOffsetsAndTheWeight) {
    const auto black = flat(1, 1, rgb(0, 0, 0));
    raster::BitmapData target(1, 1);
    struct Case {
        double color, contrast, offset;
        std::uint32_t expected;
    };
    // Black has nothing to weigh, so only the offsets remain. Red gains 60 at colour 1 and nothing
    // at 0. Green gains 50 at offset 1 and nothing at 0.5.
    const Case cases[] = {
        {SepiaTone::DEFAULT_COLOR, SepiaTone::DEFAULT_CONTRAST, SepiaTone::DEFAULT_OFFSET, rgb(18, 15, 0)},
        {1, 0.35, 0.5, rgb(60, 0, 0)},
        {0, 0.35, 1, rgb(0, 50, 0)},
    };
    for (const Case& c : cases) {
        SepiaTone::apply(target, black, c.color, c.contrast, c.offset);
        EXPECT_EQ(target.getPixel(0, 0), c.expected);
    }
    // Offset 0 takes 50 from green.
    const auto grey = flat(1, 1, rgb(100, 100, 100));
    // A weight of 1/3 makes each row total 1.01, so grey 100 becomes 101, and green then drops to
    // 51.
    SepiaTone::apply(target, grey, 0, 1.0 / 3, 0);
    EXPECT_EQ(target.getPixel(0, 0), rgb(101, 51, 101));
}

TEST(SepiaToneTest, APreviewNeverBuildsOnTheOneBefore) {
    const auto source = numbered(5, 5);
    raster::BitmapData target(5, 5);
    // A strong first pass fills the target. If the second pass read the target instead of the
    // source, it would differ from the fresh bitmap.
    SepiaTone::apply(target, source, 1, 0.5, 1);
    SepiaTone::apply(target, source, 0.3, 0.35, 0.65);
    raster::BitmapData fresh(5, 5);
    SepiaTone::apply(fresh, source, 0.3, 0.35, 0.65);
    EXPECT_EQ(pixelsOf(target), pixelsOf(fresh));
}

TEST(VignetteToneTest, NoStrengthChangesNothingAndStrengthDarkensTheEdge) {
    const auto source = flat(1001, 1, rgb(200, 200, 200));
    raster::BitmapData target(1001, 1);
    VignetteTone::apply(target, source, 0.25, 0.75, 0);
    EXPECT_EQ(pixelsOf(target), pixelsOf(source));
    // Defaults: ratios 25 and 216.25, alpha 0.5; at 500 pixels g = 155.6, a = 0.342.
    VignetteTone::apply(target, source, VignetteTone::DEFAULT_INNER, VignetteTone::DEFAULT_OUTER,
                        VignetteTone::DEFAULT_STRENGTH);
    // 200 × (1 − 0.342) = 131.6, which rounds to 132. Pixel 500 sits exactly on the centre, below
    // the inner ratio, and keeps its level.
    EXPECT_EQ(target.getPixel(1000, 0), rgb(132, 132, 132));
    EXPECT_EQ(target.getPixel(500, 0), rgb(200, 200, 200));
}

TEST(VintageToneTest, AgeZeroKeepsColoursButAddsGrainAndVignette) {
    const VintageTone tone;
    const auto source = flat(64, 64, rgb(90, 140, 200));
    raster::BitmapData target(64, 64);
    tone.apply(target, source, 0, 0.4, 0);
    EXPECT_EQ(pixelsOf(target), pixelsOf(source));
    // Only the last argument differs from the call above, so the changed pixels come from it
    // alone.
    tone.apply(target, source, 0, 0.4, 0.75);
    EXPECT_NE(pixelsOf(target), pixelsOf(source));
}

TEST(VintageToneTest, UsesItsOwnGrainNotTheLibrarys) {
    const VintageTone tone;
    EXPECT_NE(pixelsOf(tone.grainTexture()), pixelsOf(utils::ImageProcessing::noiseBitmap()));
}

} // namespace
