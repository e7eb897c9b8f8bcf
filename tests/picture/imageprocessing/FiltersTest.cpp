/*
 * Pins down the pixel values the colour and convolution filters write, on small pictures whose
 * results can be worked out by hand. identicalPlanes builds a picture, apply changes it in place,
 * and the test then reads the planes and, for levels, the ends and tables the filter object keeps.
 * The histogram behind the levels sees only every fourth column and row, so several pictures are
 * laid out around that grid.
 */
#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"
#include "picture/imageprocessing/filters/color/Invert.h"
#include "picture/imageprocessing/filters/color/LevelsCorrection.h"
#include "picture/imageprocessing/filters/color/QuickContrastCorrection.h"
#include "picture/imageprocessing/filters/convolution/Emboss.h"

#include <gtest/gtest.h>

#include <functional>

namespace imageprocessing::filters {
namespace {

using core::Image;
using core::ImageFormat;

// An RGB image whose three planes hold the same values, set per position.
Image identicalPlanes(int width, int height, const std::function<int(int x, int y)>& level) {
    // The callback runs anew for each plane, so it must return the same level for the same
    // position. Levels outside 0..255 would wrap in the cast.
    Image image(width, height, ImageFormat::RGB);
    for (auto& plane : image.channels())
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                plane[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(level(x, y));
    return image;
}

// 1,000 samples per plane on a 40 × 25 grid: 10 at level 10, 4 at each level 20..219, 190 at 240.
int exampleLevel(int sample) {
    if (sample < 10)
        return 10;
    if (sample < 810)
        return 20 + (sample - 10) / 4;
    return 240;
}

Image levelsExample() {
    return identicalPlanes(160, 100, [](int x, int y) {
        // These zeros are 15,000 of the 16,000 pixels; if they were counted, they would pull the
        // lower end down to 0.
        if (x % 4 || y % 4)
            return 0; // off the sampling grid: never counted
        return exampleLevel((y / 4) * 40 + x / 4);
    });
}

TEST(LevelsCorrection, StretchesTheExampleFrom22To240) {
    Image image = levelsExample();
    color::LevelsCorrection levels;
    levels.apply(image);
    // 10 + 4 + 4 = 18 samples lie below level 22, so the lower end passes over the darkest 1.8 %
    // instead of starting at level 10.
    EXPECT_EQ(levels.from(), (std::vector<double>{22, 22, 22}));
    EXPECT_EQ(levels.to(), (std::vector<double>{240, 240, 240}));
    const auto& table = levels.tables()[0];
    // Between the ends, level v becomes 0.5 + 255 · (v − 22) / 218, rounded: 22 gives 0.5 and so
    // 1, 100 gives 91.74 and so 92. Lower levels go to 0, higher ones to 255.
    const std::pair<int, int> entries[] = {{0, 0},    {21, 0},    {22, 1},    {23, 2},
                                           {100, 92}, {239, 254}, {240, 255}, {255, 255}};
    for (auto [level, expected] : entries)
        EXPECT_EQ(table[level], expected) << level;
    // The off-grid zeros went through the table too.
    EXPECT_EQ(image.channels()[1][1], 0);
    EXPECT_EQ(image.channels()[1][4 * 160], 6); // sample 40, level 27: 0.5 + 255 · 5 / 218 = 6.35
}

TEST(LevelsCorrection, FlatGreyBecomesAThreshold) {
    Image image = identicalPlanes(8, 8, [](int, int) { return 128; });
    color::LevelsCorrection levels;
    levels.apply(image);
    // With a single level both ends meet: 127 falls to 0, 129 rises to 255, and 128 itself gets
    // the 1 of a lower end.
    EXPECT_EQ(levels.from()[0], 128);
    EXPECT_EQ(levels.to()[0], 128);
    EXPECT_EQ(levels.tables()[0][127], 0);
    EXPECT_EQ(levels.tables()[0][129], 255);
    EXPECT_EQ(image.channels()[2][0], 1); // almost black
}

TEST(LevelsCorrection, APlaneOfWhiteTurnsIntoOne) {
    Image image = identicalPlanes(8, 8, [](int, int) { return 90; });
    // The 90s left in the other planes separate this picture from the all-white one below: here
    // the ends of plane 0 land on 255, not on 0.
    image.channels()[0].assign(64, 255);
    color::LevelsCorrection levels;
    levels.apply(image);
    EXPECT_EQ(levels.from()[0], 255);
    EXPECT_EQ(levels.to()[0], 255);
    EXPECT_EQ(image.channels()[0][0], 1);
    EXPECT_EQ(image.channels()[1][0], 1);
}

TEST(LevelsCorrection, AllWhiteCountsNothingAndThresholdsAtZero) {
    Image image = identicalPlanes(8, 8, [](int, int) { return 255; });
    color::LevelsCorrection levels;
    levels.apply(image);
    EXPECT_EQ(levels.from()[0], 0);
    EXPECT_EQ(levels.to()[0], 0);
    EXPECT_EQ(levels.tables()[0][0], 1);
    EXPECT_EQ(levels.tables()[0][1], 255);
    EXPECT_EQ(image.channels()[0][0], 255);
}

TEST(LevelsCorrection, ADarkPixelOffTheGridDoesNotMoveTheLowerEnd) {
    auto gradient = [](int x, int y) { return 60 + (x + y) % 120; };
    Image plain = identicalPlanes(32, 32, gradient);
    Image speck = identicalPlanes(32, 32, gradient);
    // (5, 5) is off the sampling grid, so the counts miss the speck, yet the table still maps it.
    for (auto& plane : speck.channels())
        plane[5 * 32 + 5] = 0;
    color::LevelsCorrection a;
    a.apply(plain);
    color::LevelsCorrection b;
    b.apply(speck);
    EXPECT_EQ(a.from(), b.from());
    EXPECT_EQ(speck.channels()[0][5 * 32 + 5], 0);
}

TEST(LevelsCorrection, ManualModeUsesTheGivenEnds) {
    Image image = identicalPlanes(4, 1, [](int x, int) { return 50 * x; });
    color::LevelsCorrection levels(false);
    // Plane 0 is stretched, 100 giving 0.5 + 127.5 = 128. The full range in plane 1 still lifts 50
    // to 50.5 and so to 51.
    levels.setFrom({50, 0, 0});
    levels.setTo({150, 255, 255});
    levels.apply(image);
    EXPECT_EQ(image.channels()[0], (Image::Plane{0, 1, 128, 255}));
    EXPECT_EQ(image.channels()[1], (Image::Plane{1, 51, 101, 151}));
}

TEST(QuickContrastCorrection, MultipliesWithoutOffset) {
    Image image = identicalPlanes(4, 1, [](int x, int) { return std::array{100, 212, 213, 0}[x]; });
    color::QuickContrastCorrection().apply(image);
    EXPECT_EQ(image.channels()[0], (Image::Plane{120, 254, 255, 0}));
    EXPECT_EQ(image.channels()[2], (Image::Plane{120, 254, 255, 0}));
}

TEST(Invert, FlipsEveryPlaneAndKeepsItsTables) {
    Image image = identicalPlanes(3, 1, [](int x, int) { return std::array{0, 255, 100}[x]; });
    color::Invert invert;
    invert.apply(image);
    EXPECT_EQ(image.channels()[1], (Image::Plane{255, 0, 155}));
    EXPECT_EQ(invert.tables().size(), 3u);
    invert.apply(image);
    EXPECT_EQ(image.channels()[1], (Image::Plane{0, 255, 100}));
}

TEST(Emboss, FlatLevel200Gives182EverywhereAndReliefShowsDirection) {
    Image flat = identicalPlanes(6, 5, [](int, int) { return 200; });
    // A flat level v comes out as 2v / 2.2, here 181.8 and so 182, and the border must match the
    // inside.
    convolution::Emboss().apply(flat);
    for (const auto& plane : flat.channels())
        EXPECT_EQ(plane, Image::Plane(30, 182));

    Image step = identicalPlanes(6, 6, [](int x, int) { return x < 3 ? 100 : 150; });
    convolution::Emboss().apply(step);
    EXPECT_GT(step.channels()[0][2 * 6 + 2], 91); // brightens where it rises to the right
    EXPECT_EQ(step.channels()[0][2 * 6 + 0], 91); // 200 / 2.2 in the flat part
}

TEST(FormatTest, BinaryImagesAreRefusedByLevelsAndNativeFilters) {
    Image binary(4, 4, ImageFormat::BINARY);
    EXPECT_THROW(color::LevelsCorrection().apply(binary), errors::InvalidImageFormatError);
    EXPECT_THROW(convolution::Emboss().apply(binary), errors::InvalidImageFormatError);
    EXPECT_THROW(color::QuickContrastCorrection().apply(binary), errors::InvalidImageFormatError);
    // Grey has one plane, just like binary, and must pass: the refusal depends on the format, not
    // on the number of planes.
    Image grey(4, 4, ImageFormat::GRAYSCALE);
    grey.channels()[0].assign(16, 200);
    convolution::Emboss().apply(grey);
    EXPECT_EQ(grey.channels()[0][0], 182);
}

} // namespace
} // namespace imageprocessing::filters
