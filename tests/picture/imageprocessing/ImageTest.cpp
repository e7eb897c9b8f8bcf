/*
 * Checks how Image keeps a picture as separate planes, converts it from and to bitmaps and counts
 * its levels. Loading and rendering throw unless the dimensions match. The histogram does not
 * follow changes to the planes by itself: updateHistogram has to run after them and before the
 * counts are read. getCount adds up the samples of all planes over a range whose end is excluded.
 */
#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"
#include "picture/imageprocessing/errors/UnequalDimensionsError.h"

#include "raster/ThreadPool.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace imageprocessing::core {
namespace {

TEST(Image, PlanesPerFormatAndUnknownFormatsRefused) {
    const std::pair<int, int> formats[] = {
        {ImageFormat::BINARY, 1}, {ImageFormat::GRAYSCALE, 1}, {ImageFormat::RGB, 3}, {ImageFormat::RGBA, 4}};
    for (auto [format, planes] : formats) {
        const Image image(3, 2, format);
        EXPECT_EQ(image.numChannels(), planes);
        EXPECT_EQ(image.channels()[0], Image::Plane(6, 0));
        EXPECT_EQ(image.rect(), (raster::Rect{0, 0, 3, 2}));
    }
    for (int format : {0, 3, 16}) {
        // The catch is written out so that the message can be compared too. FAIL runs only if the
        // constructor returns, and it ends the whole test, not just this round.
        try {
            Image(3, 2, format);
            FAIL() << format;
        } catch (const errors::InvalidImageFormatError& error) {
            EXPECT_STREQ(error.what(), "Invalid or unknown ImageFormat");
        }
    }
}

TEST(Image, RgbRoundTripDropsAlphaAndRendersOpaque) {
    const auto bitmap = fixtures::noiseBitmap(7, 5);
    Image image(7, 5, ImageFormat::RGB);
    image.loadBitmap(*bitmap);
    // Planes are stored row by row: in a picture 7 wide, entry 8 is 1 · 7 + 1, which is pixel (1,
    // 1).
    EXPECT_EQ(image.channels()[0][8], fixtures::channel(bitmap->getPixel(1, 1), 16));
    EXPECT_EQ(image.channels()[2][8], fixtures::channel(bitmap->getPixel(1, 1), 0));
    const auto rendered = image.toBitmap();
    EXPECT_FALSE(rendered->transparent());
    for (std::size_t i = 0; i < rendered->pixelCount(); ++i)
        ASSERT_EQ(rendered->pixels()[i], bitmap->pixels()[i] | 0xFF000000u);
}

TEST(Image, RgbaKeepsAlpha) {
    const auto bitmap = fixtures::noiseBitmap(4, 4);
    Image image(4, 4, ImageFormat::RGBA);
    image.loadBitmap(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(*image.toBitmap(), *bitmap));
}

TEST(Image, LoadingABitmapOfAnotherSizeIsRefused) {
    Image image(4, 5, ImageFormat::RGB);
    try {
        image.loadBitmap(raster::BitmapData(12, 3));
        FAIL();
    } catch (const errors::UnequalDimensionsError& error) {
        EXPECT_STREQ(error.what(), "Dimensions are not equal. 12x3 != 4x5");
    }
}

TEST(Image, RenderingIntoABitmapOfAnotherSizeIsRefused) {
    const Image image(4, 5, ImageFormat::RGB);
    // 5 × 4 has as many pixels as 4 × 5, so comparing pixel counts would not catch this; width and
    // height must each match.
    raster::BitmapData target(5, 4);
    EXPECT_THROW(image.renderTo(target), errors::UnequalDimensionsError);
}

TEST(Histogram, SamplesEveryFourthColumnAndRow) {
    Image image(9, 6, ImageFormat::RGB);
    for (auto& plane : image.channels())
        plane.assign(plane.size(), 7);
    image.channels()[1][1 * 9 + 4] = 200; // row 1: off the grid
    image.channels()[1][4 * 9 + 8] = 200; // (8, 4): on it
    EXPECT_EQ(image.histogram().format(), 255);
    image.updateHistogram();
    EXPECT_EQ(image.histogram().format(), ImageFormat::RGB);
    // Columns 0, 4, 8 × rows 0, 4: six samples per plane.
    EXPECT_EQ(image.histogram().channels()[0][7], 6);
    EXPECT_EQ(image.histogram().channels()[1][7], 5);
    EXPECT_EQ(image.histogram().channels()[1][200], 1);
    // Three planes of six samples each.
    EXPECT_EQ(image.histogram().getCount(0, 255), 18);
    EXPECT_EQ(image.histogram().getCount(8, 255), 1);
    EXPECT_EQ(image.histogram().getCount(7, 7), 0);
}

TEST(Histogram, GetCountClampsBoundsAndRefusesAReversedRange) {
    Image image(4, 4, ImageFormat::GRAYSCALE);
    image.channels()[0].assign(16, 255);
    image.updateHistogram();
    EXPECT_EQ(image.histogram().getCount(-20, 999), 0); // end clamps to 255, which is excluded
    try {
        image.histogram().getCount(300, 10);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Start is higher than end value");
    }
}

// Large pictures are counted band by band on several threads; the counts must not depend on
// how many.
TEST(Histogram, CountsTheSameOnAnyThreadCount) {
    Image image(1001, 903, ImageFormat::RGB);
    image.loadBitmap(*fixtures::noiseBitmap(1001, 903, 3));
    raster::ThreadPool::setThreadCount(1);
    image.updateHistogram();
    const auto reference = image.histogram().channels();
    // Even with an end of 256 getCount leaves out level 255, so those three counts are added by
    // hand. Of 1001 columns, 0 to 1000 in steps of four are 251; of 903 rows, 0 to 900 are 226.
    EXPECT_EQ(image.histogram().getCount(0, 256) + reference[0][255] + reference[1][255] + reference[2][255],
              3 * 251 * 226);
    for (int threads : {2, 3, 8}) {
        raster::ThreadPool::setThreadCount(threads);
        image.updateHistogram();
        EXPECT_EQ(image.histogram().channels(), reference) << threads << " threads";
    }
    // The thread count belongs to the pool and outlives this test, so it must not stay at 8 for
    // later ones. EXPECT in the loop, unlike ASSERT, lets a mismatch still reach this line.
    raster::ThreadPool::setThreadCount(0);
}

} // namespace
} // namespace imageprocessing::core
