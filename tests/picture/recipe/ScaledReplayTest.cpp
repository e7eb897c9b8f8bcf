#include "picture/recipe/RecipeFixtures.h"
#include "picture/recipe/Replay.h"
#include "picture/tools/Sharpness.h"
#include "raster/SharpenFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace recipe;
using namespace recipe_fixtures;
using fixtures::pixelsOf;
using raster::BitmapData;
using raster::BitmapPtr;

// The largest difference of any channel between pixel (x, y) of a and pixel (fx·x, fy·y) of b.
int largestDifference(const BitmapData& a, const BitmapData& b, int factor) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel(x, y);
            const std::uint32_t q = b.getPixel(factor * x, factor * y);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

// Crops and red-eye marks select whole pixels, so on a picture made of 2 × 2 blocks they select
// the blocks of the pixels they select at scale 1.
struct SameFeaturesCase {
    const char* name;
    Step step;
};

void PrintTo(const SameFeaturesCase& c, std::ostream* os) {
    *os << c.name;
}

const SameFeaturesCase SAME_FEATURES_CASES[] = {
    {"Crop", CropStep{{13, 7, 61, 45}, 120, 80}},
    {"CropToTheBottomRightCorner", CropStep{{70, 30, 50, 50}, 120, 80}},
    // One eye marked, the other left red; the marks' edges fall on the gradient, never red.
    {"RedEye", RedEyeStep{{{14.5, 13.25, 13, 13}}}},
};

class ReplayAtScaleTwo : public testing::TestWithParam<SameFeaturesCase> {};

TEST_P(ReplayAtScaleTwo, LandsOnTheSameFeaturesOfAPictureTwiceTheSize) {
    const BitmapPtr small = photo();
    const BitmapPtr large = enlarged(*small, 2);
    const BitmapPtr atOne = Replay::apply(GetParam().step, small, Scale::uniform(1));
    const BitmapPtr atTwo = Replay::apply(GetParam().step, large, Scale::uniform(2));
    EXPECT_EQ(pixelsOf(*atTwo), pixelsOf(*enlarged(*atOne, 2)));
}

INSTANTIATE_TEST_SUITE_P(Geometry, ReplayAtScaleTwo, testing::ValuesIn(SAME_FEATURES_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledReplayTest, RedEyeAtScaleTwoCorrectsTheMarkedEyeOnlyAsAtScaleOne) {
    const BitmapPtr large = enlarged(*photo(), 2);
    const BitmapPtr corrected = Replay::apply(RedEyeStep{{{14.5, 13.25, 13, 13}}}, large, Scale::uniform(2));
    EXPECT_NE(corrected->getPixel(40, 40), RED);
    EXPECT_EQ(corrected->getPixel(180, 100), RED);
}

TEST(ScaledReplayTest, BlemishPatchesCoverTheSameSpotAtScaleTwo) {
    // A lone dark spot on flat skin, marked with its core on it.
    auto small = std::make_shared<BitmapData>(60, 60, false, rgb(200, 150, 100));
    dab(*small, 30, 30, DARK);
    dab(*small, 50, 10, DARK);
    const BitmapPtr large = enlarged(*small, 2);
    const BlemishStep step{{{20, 20, 20, 20}}};

    const BitmapPtr atOne = Replay::apply(step, small, Scale::uniform(1));
    const BitmapPtr atTwo = Replay::apply(step, large, Scale::uniform(2));
    // The spot is gone at either size, and the patch has the same colour in the middle: the core
    // that keeps the spot out of the average grew with it.
    EXPECT_EQ(atTwo->getPixel(60, 60), atOne->getPixel(30, 30));
    EXPECT_LE(largestDifference(*atOne, *atTwo, 2), 8);
    // The unmarked spot stays at either size.
    EXPECT_EQ(atOne->getPixel(50, 10), DARK);
    EXPECT_EQ(atTwo->getPixel(100, 20), DARK);
}

// Looks drawn in pixels (vignette circles, blur boxes) cover the same part of the photo at scale
// 2; only their sampling differs, by a level or two.
struct SameLookCase {
    const char* name;
    Step step;
    int tolerance;
};

void PrintTo(const SameLookCase& c, std::ostream* os) {
    *os << c.name;
}

const SameLookCase SAME_LOOK_CASES[] = {
    {"VignetteTone", VignetteStep{0.1, 0.2, 1}, 2},
    {"VintageVignette", VintageStep{0, 1, 0}, 2},
    {"VignetteEffect", EffectsStep{{{"Vignette", true}}}, 2},
    {"VignetteEffectRecomputed", EffectsStep{{{"B & W", true}, {"Vignette", true}, {"B & W", false}}}, 2},
    {"VintageEffect", EffectsStep{{{"Vintage Photo", true}}}, 2},
    {"Blur", SharpnessStep{0.3, 300, 100}, 3},
};

class LooksAtScaleTwo : public testing::TestWithParam<SameLookCase> {};

TEST_P(LooksAtScaleTwo, CoverTheSamePartOfAPictureTwiceTheSize) {
    // A row with an edge in it, wide enough for the vignettes' circles of 819.2 pixels. Black and
    // white take no film grain, so only the vintage look's vignette shows.
    auto small = std::make_shared<BitmapData>(1400, 1, false, rgb(255, 255, 255));
    small->fillRect({0, 0, 650, 1}, rgb(0, 0, 0));
    const BitmapPtr large = enlarged(*small, 2);
    const BitmapPtr atOne = Replay::apply(GetParam().step, small, Scale::uniform(1));
    const BitmapPtr atTwo = Replay::apply(GetParam().step, large, Scale::uniform(2));
    const BitmapPtr unscaled = Replay::apply(GetParam().step, large, Scale::uniform(1));

    ASSERT_NE(pixelsOf(*atOne), pixelsOf(*small));
    EXPECT_LE(largestDifference(*atOne, *atTwo, 2), GetParam().tolerance);
    // Without the scale the look would sit elsewhere on the larger picture.
    EXPECT_GT(largestDifference(*atOne, *unscaled, 2), 4 * GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Looks, LooksAtScaleTwo, testing::ValuesIn(SAME_LOOK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledReplayTest, TheImportSharpeningAtTheFullSizeHasTheStrengthOfAnUnshrunkPhoto) {
    const BitmapPtr full = photo();
    const BitmapPtr replayed = Replay::apply(ImportSharpeningStep{4}, full, Scale::uniform(4));
    BitmapData expected = *full;
    raster::SharpenFilter(10).apply(expected);
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(expected));
}

TEST(ScaledReplayTest, SharpeningFromTheSliderGrowsWithTheScale) {
    const BitmapPtr picture = photo();
    const BitmapPtr replayed = Replay::apply(SharpnessStep{0.8, 300, 200}, picture, Scale::uniform(2));
    BitmapData expected = *picture;
    raster::SharpenFilter(2 * tools::Sharpness::sharpenStrength(80, 300, 200)).apply(expected, *picture);
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(expected));
}

struct MarkCase {
    const char* name;
    utils::CircleMark mark;
    Scale scale;
    utils::CircleMark expected;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledMark : public testing::TestWithParam<MarkCase> {};

TEST_P(ScaledMark, MovesItsCentrePerAxisAndItsSizeByTheSmallerFactor) {
    EXPECT_EQ(Replay::scaled(GetParam().mark, GetParam().scale), GetParam().expected);
}

// 0.1 + 0.35 − 0.35 is not 0.1 in doubles: scale 1 must not take that way round.
const MarkCase MARK_CASES[] = {
    {"ScaleOneKeepsEveryBit", {0.1, 0.7, 0.7, 0.7}, {1, 1}, {0.1, 0.7, 0.7, 0.7}},
    {"EqualFactors", {10, 4, 6, 6}, {2, 2}, {20, 8, 12, 12}},
    {"TallerThanWide", {10, 4, 6, 6}, {2, 3}, {20, 15, 12, 12}},
    {"WiderThanTall", {10, 4, 6, 6}, {3, 2}, {33, 8, 12, 12}},
    {"OutsideThePicture", {-10, -4, 6, 6}, {0.5, 0.5}, {-5, -2, 3, 3}},
};

INSTANTIATE_TEST_SUITE_P(Marks, ScaledMark, testing::ValuesIn(MARK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct CropCase {
    const char* name;
    CropStep crop;
    Scale scale;
    int currentWidth;
    int currentHeight;
    raster::Rect expected;
};

void PrintTo(const CropCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledCrop : public testing::TestWithParam<CropCase> {};

TEST_P(ScaledCrop, RoundsItsEdgesAndKeepsThemOnThePicture) {
    const CropCase& c = GetParam();
    EXPECT_EQ(Replay::scaled(c.crop, c.scale, c.currentWidth, c.currentHeight), c.expected);
}

const CropCase CROP_CASES[] = {
    {"ScaleOne", {{3, 4, 50, 60}, 100, 80}, {1, 1}, 100, 80, {3, 4, 50, 60}},
    {"ScaleOnePastThePicture", {{-3, 70, 50, 60}, 100, 80}, {1, 1}, 100, 80, {-3, 70, 50, 60}},
    {"EdgesRoundToTheNearestPixel", {{3, 4, 50, 60}, 100, 80}, {1.5, 1.5}, 150, 120, {5, 6, 75, 90}},
    {"PerAxis", {{10, 10, 20, 20}, 100, 80}, {2, 3}, 200, 240, {20, 30, 40, 60}},
    // 869 × 3.7546 = 3262.8 but the full photo is 3264 wide: the right edge stays on its border.
    {"BorderOfARoundedSide",
     {{100, 0, 769, 652}, 869, 652},
     {3.7546, 3.7546},
     3264,
     2448,
     {375, 0, 2889, 2448}},
    // 99 × 1.5 rounds to 149, but this copy is only 148 wide.
    {"RoundingNeverLeavesThePicture", {{0, 0, 99, 79}, 100, 80}, {1.5, 1.5}, 148, 118, {0, 0, 148, 118}},
    {"PastThePictureStaysPast", {{-10, 0, 20, 10}, 100, 80}, {2, 2}, 200, 160, {-20, 0, 40, 20}},
    {"SizeNotRecorded", {{10, 0, 90, 80}, 0, 0}, {2, 2}, 201, 161, {20, 0, 180, 160}},
};

INSTANTIATE_TEST_SUITE_P(Windows, ScaledCrop, testing::ValuesIn(CROP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledReplayTest, AQuarterTurnExchangesTheFactorsForTheStepsAfterIt) {
    // 40 × 20 turned to 20 × 40; replayed on 80 × 60 (x 2, y 3) it becomes 60 × 80, so the crop
    // of the turned picture's left half scales by 3 across and 2 down.
    auto picture = std::make_shared<BitmapData>(80, 60);
    const std::vector<Step> steps{RotationStep{{RotationAction::RotateRight}},
                                  CropStep{{0, 0, 10, 40}, 20, 40}};
    const BitmapPtr replayed = Replay::apply(steps, picture, Scale{2, 3});
    EXPECT_EQ(replayed->width(), 30);
    EXPECT_EQ(replayed->height(), 80);
}

} // namespace
