#include "picture/utils/ImageProcessing.h"
#include "raster/BlurFilter.h"
#include "raster/DrawBitmap.h"
#include "raster/DrawDisc.h"
#include "support/PixelHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using utils::CircleMark;
using utils::ImageProcessing;

CircleMark mark(double x, double y, double diameter) {
    return {x, y, diameter, diameter};
}

// A flat photo with a dark 3 × 3 spot centred on (cx, cy).
raster::BitmapData spotted(int cx, int cy) {
    auto photo = flat(60, 60, rgb(200, 150, 100));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            photo.setPixel(x, y, rgb(20, 20, 20));
    return photo;
}

TEST(BlemishTest, AFlatAreaStaysAsItWas) {
    const auto source = flat(60, 60, rgb(200, 150, 100));
    for (const CircleMark& m : {mark(10, 10, 20), mark(10.5, 7.25, 13.7), mark(-8, 40, 30)}) {
        auto photo = source;
        ImageProcessing::fixBlemish(photo, m);
        EXPECT_EQ(pixelsOf(photo), pixelsOf(source));
    }
}

TEST(BlemishTest, ASpotIsCoveredWithTheColourAroundIt) {
    auto photo = spotted(30, 30);
    ImageProcessing::fixBlemish(photo, mark(20, 20, 20));
    // The core of radius 3 holds the spot and is left out of the average; the blurred patch is
    // nearly opaque at its centre, so only a trace of the spot shows through.
    for (auto [x, y] : {std::pair{30, 30}, std::pair{29, 31}}) {
        const std::uint32_t p = photo.getPixel(x, y);
        EXPECT_NEAR(red(p), 200, 10);
        EXPECT_NEAR(green(p), 150, 10);
        EXPECT_NEAR(blue(p), 100, 10);
    }
}

TEST(BlemishTest, ThePatchStaysInsideTheMarkAndFadesAtItsRim) {
    auto photo = flat(60, 60, rgb(0, 0, 0));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            photo.setPixel(x, y, (x + y) % 2 ? rgb(250, 250, 250) : rgb(0, 0, 0));
    const auto before = pixelsOf(photo);
    ImageProcessing::fixBlemish(photo, mark(10, 10, 40));
    // Outside the mark's square nothing changes.
    EXPECT_EQ(photo.getPixel(9, 30), before[30 * 60 + 9]);
    EXPECT_EQ(photo.getPixel(30, 50), before[50 * 60 + 30]);
    // The centre takes the average, about mid-grey, and the rim is only partly covered.
    EXPECT_NEAR(red(photo.getPixel(30, 30)), 125, 3);
    ASSERT_EQ(before[30 * 60 + 20], rgb(0, 0, 0));
    const int rim = red(photo.getPixel(20, 30));
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 125);
}

TEST(BlemishTest, PixelsOutsideThePhotoDoNotDarkenAPatchAtTheEdge) {
    auto photo = spotted(2, 2);
    ImageProcessing::fixBlemish(photo, mark(-10, -10, 24));
    // Counting the missing pixels as black would pull the fill below 120 in red.
    const std::uint32_t p = photo.getPixel(2, 2);
    EXPECT_NEAR(red(p), 200, 10);
    EXPECT_NEAR(green(p), 150, 10);
    EXPECT_NEAR(blue(p), 100, 10);
}

TEST(BlemishTest, MarksWithNothingToAverageLeaveThePhoto) {
    // Below a diameter of 4 every covered pixel lies within 3 of the centre; a mark wholly
    // outside the photo has no pixel to read.
    const auto source = spotted(30, 30);
    for (const CircleMark& m :
         {mark(28.5, 28.5, 3.5), mark(29, 29, 0.5), mark(200, 200, 20), mark(-50, 10, 20)}) {
        auto photo = source;
        ImageProcessing::fixBlemish(photo, m);
        EXPECT_EQ(pixelsOf(photo), pixelsOf(source)) << m.x << "," << m.y << " " << m.width;
    }
}

// The patch built step by step from the raster primitives: the disc mask of the mark's whole
// pixels, the average of the pixels it reaches outside a core of radius 3 around the centre
// (halves of the whole size, rounded down), each channel truncated; that colour over the reached
// pixels, drawn at 65 % centred, blurred three times by a quarter of the diameter, then laid on
// the photo at the mark's corner.
raster::BitmapData patchedByHand(const raster::BitmapData& source, const CircleMark& m) {
    const int w = static_cast<int>(m.width);
    const int h = static_cast<int>(m.height);
    raster::BitmapData mask(w, h);
    raster::drawDisc(mask, m.width / 2, m.height / 2, m.width / 2, 0xFFFFFFFFu);
    raster::BitmapData patch(w, h);
    long sums[3] = {0, 0, 0};
    long count = 0;
    for (int x = static_cast<int>(m.x); x < static_cast<int>(m.x + m.width); ++x)
        for (int y = static_cast<int>(m.y); y < static_cast<int>(m.y + m.height); ++y) {
            const double u = x - m.x;
            const double v = y - m.y;
            if (alpha(mask.getPixel(static_cast<int>(u), static_cast<int>(v))) == 0)
                continue;
            patch.setPixel(static_cast<int>(u), static_cast<int>(v), 1);
            if (std::hypot(u - w / 2, v - h / 2) < 3)
                continue;
            const std::uint32_t p = source.getPixel(x, y);
            sums[0] += red(p);
            sums[1] += green(p);
            sums[2] += blue(p);
            ++count;
        }
    const std::uint32_t fill = rgb(static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
                                   static_cast<int>(sums[2] / count));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (patch.getPixel(x, y) != 0)
                patch.setPixel(x, y, fill);
    raster::BitmapData shrunk(w, h);
    raster::DrawOptions shrink;
    shrink.transform = raster::AffineTransform::scaling(0.65, 0.65)
                           .then(raster::AffineTransform::translation(m.width * 0.175, m.height * 0.175));
    shrink.sampling = raster::Sampling::Bilinear;
    raster::drawBitmap(shrunk, patch, shrink);
    const double blur = std::trunc(m.width * 0.25);
    raster::BlurFilter(blur, blur, 3).apply(shrunk);
    raster::BitmapData photo = source;
    raster::DrawOptions place;
    place.transform = raster::AffineTransform::translation(m.x, m.y);
    raster::drawBitmap(photo, shrunk, place);
    return photo;
}

TEST(BlemishTest, ThePatchIsTheShrunkSoftenedDiscOfTheTruncatedAverage) {
    // Noise, so every constant of the patch shows: its size, its blur, its average and its place.
    const raster::BitmapPtr noise = noiseBitmap(70, 60, 11, false);
    for (const CircleMark& m : {mark(12.5, 9.25, 30), mark(20, 20, 17.6)}) {
        auto photo = *noise;
        ImageProcessing::fixBlemish(photo, m);
        EXPECT_EQ(pixelsOf(photo), pixelsOf(patchedByHand(*noise, m))) << m.x << "," << m.y << " " << m.width;
    }
}

} // namespace
