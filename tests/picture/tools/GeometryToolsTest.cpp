/*
 * Checks the tools that change a picture's shape or size: cropping, turning and flipping, and the
 * scaling on import and export. Most expectations are worked out pixel by pixel from the source.
 * For rotation they centre on two ways of working, one that keeps the source and copies it, and
 * one that owns its picture and changes it in place; both must end alike.
 */
#include "picture/tools/Crop.h"
#include "picture/tools/ExportScaling.h"
#include "picture/tools/ImportScaling.h"
#include "picture/tools/RotationSteps.h"
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using tools::Crop;
using tools::ExportScaling;
using tools::ImportScaling;
using tools::RotationSteps;
using utils::ImageProcessing;

TEST(CropTest, KeepsTheRectangleWithItsPixelsUnchanged) {
    const auto source = numbered(8, 6);
    const auto cropped = Crop::crop(source, 2, 1, 5, 3);
    ASSERT_EQ(cropped->width(), 5);
    ASSERT_EQ(cropped->height(), 3);
    // The crop's origin is added back: cropped (0, 0) is source (2, 1), and the last pixel, (4,
    // 2), is source (6, 3).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(cropped->getPixel(x, y), source.getPixel(x + 2, y + 1));
}

TEST(CropTest, APartOutsideTheSourceStaysOpaqueWhite) {
    const auto source = flat(4, 4, argb(100, 1, 2, 3));
    const auto cropped = Crop::crop(source, 2, 2, 4, 4);
    // Cropped (1, 1) is source (3, 3), the last pixel inside. It keeps its alpha of 100, so source
    // pixels replace the white instead of blending with it. Cropped (2, 2) would be source (4, 4),
    // which does not exist.
    EXPECT_EQ(cropped->getPixel(1, 1), argb(100, 1, 2, 3));
    EXPECT_EQ(cropped->getPixel(2, 2), rgb(255, 255, 255));
}

TEST(RotationStepsTest, TurnsStartFromTheSourceAndFlipsActInPlace) {
    const auto source = std::make_shared<raster::BitmapData>(numbered(5, 3));
    const auto turned = [&](int q) { return pixelsOf(*ImageProcessing::rotateBy90(q, *source)); };

    RotationSteps fourRight(source);
    for (int i = 0; i < 4; ++i)
        fourRight.rotateRight();
    // The count wraps at four, so four turns right read 0 and one turn left reads 3.
    EXPECT_EQ(fourRight.rotateCount(), 0);
    EXPECT_EQ(pixelsOf(*fourRight.working()), pixelsOf(*source));

    RotationSteps left(source);
    left.rotateLeft();
    EXPECT_EQ(left.rotateCount(), 3);
    EXPECT_EQ(left.working()->width(), 3);
    EXPECT_EQ(pixelsOf(*left.working()), turned(3));

    RotationSteps mirrorThenTurn(source);
    mirrorThenTurn.mirror();
    mirrorThenTurn.rotateRight();
    // The turn starts again from the source, so the mirror made before it is lost. A mirror made
    // after a turn, as below, stays.
    EXPECT_EQ(pixelsOf(*mirrorThenTurn.working()), turned(1));

    RotationSteps turnThenMirror(source);
    turnThenMirror.rotateRight();
    turnThenMirror.mirror();
    auto expected = ImageProcessing::rotateBy90(1, *source);
    ImageProcessing::flipBitmap(*expected, false, true);
    EXPECT_EQ(pixelsOf(*turnThenMirror.working()), pixelsOf(*expected));

    // The mirror that came before any turn must have acted on a copy, or the shared source would
    // now be changed.
    EXPECT_EQ(pixelsOf(*source), pixelsOf(numbered(5, 3)));
}

// A picture given up works in place until a turn, which must first undo those flips: every path
// ends where the copying steps do.
TEST(RotationStepsTest, AGivenUpPictureEndsAsTheCopyDoes) {
    using Press = void (RotationSteps::*)();
    // The paths cover flips alone, flips before a turn, flips after it, and a turn taken back so
    // that the count returns to 0 after a mirror.
    const std::vector<std::vector<Press>> paths{
        {&RotationSteps::mirror},
        {&RotationSteps::flip, &RotationSteps::mirror, &RotationSteps::flip},
        {&RotationSteps::mirror, &RotationSteps::rotateRight},
        {&RotationSteps::flip, &RotationSteps::mirror, &RotationSteps::rotateLeft, &RotationSteps::flip},
        {&RotationSteps::mirror, &RotationSteps::rotateRight, &RotationSteps::rotateLeft},
        {&RotationSteps::rotateRight, &RotationSteps::mirror, &RotationSteps::rotateRight,
         &RotationSteps::flip},
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        const auto source = std::make_shared<raster::BitmapData>(numbered(5, 3));
        RotationSteps copying(source);
        // The given-up picture is written in place, so it gets a clone; sharing the source would
        // spoil the other object's starting point.
        RotationSteps givenUp = RotationSteps::givenUp(source->clone());
        for (const Press press : paths[i]) {
            (copying.*press)();
            (givenUp.*press)();
        }
        EXPECT_EQ(givenUp.rotateCount(), copying.rotateCount());
        // Pictures of 5 by 3 and 3 by 5 have equally many pixels, so the width is compared as well
        // as the pixel list.
        EXPECT_EQ(givenUp.working()->width(), copying.working()->width());
        EXPECT_EQ(pixelsOf(*givenUp.working()), pixelsOf(*copying.working()));
    }
}

// Large enough for the workers to share the rows.
TEST(RotationStepsTest, ALargePictureTurnsPixelByPixel) {
    const auto source = numbered(321, 237);
    for (int turns = 1; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        const auto turned = ImageProcessing::rotateBy90(turns, source);
        const int w = source.width();
        const int h = source.height();
        for (int y = 0; y < turned->height(); ++y)
            for (int x = 0; x < turned->width(); ++x) {
                // The top left pixel shows the directions: after one turn it comes from the
                // source's bottom left, (0, 236), after two from the bottom right, (320, 236), and
                // after three from the top right, (320, 0). The unequal sides would expose a
                // mix-up of width and height.
                const std::uint32_t expected = turns == 1   ? source.getPixel(y, h - 1 - x)
                                               : turns == 2 ? source.getPixel(w - 1 - x, h - 1 - y)
                                                            : source.getPixel(w - 1 - y, x);
                ASSERT_EQ(turned->getPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(ImportScalingTest, TheShorterSideIsFittedToMaxPx) {
    EXPECT_EQ(ImportScaling::maxPx(480, 800), 640);
    EXPECT_EQ(ImportScaling::maxPx(768, 1024), 652);
    struct Case {
        int width, height, maxPx;
        int outWidth, outHeight;
    };
    // In the first case 652 / 2448 is about 0.2663, and 3264 times that is 869.3, cut to 869. In
    // the second the scale is 0.652, so the long side stays well above the limit at 2608. The
    // third has a shorter side of 400, already below 640, and is not enlarged.
    const Case cases[] = {
        {3264, 2448, 652, 869, 652},
        {4000, 1000, 652, 2608, 652},
        {600, 400, 640, 600, 400},
    };
    for (const Case& c : cases) {
        // The decoder truncates the scaled sides.
        const double scale = ImportScaling::scaleFor(c.width, c.height, c.maxPx);
        EXPECT_EQ(static_cast<int>(c.width * scale), c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(static_cast<int>(c.height * scale), c.outHeight) << c.width << "x" << c.height;
    }
    const double scale = ImportScaling::scaleFor(3264, 2448, 652);
    EXPECT_NEAR(1 / scale, 3.7546, 0.0001);
    // The strength falls as the reduction grows: both values agree with 10 divided by the
    // reduction, here 10 / 3.7546 = 2.66, and 10 for a picture left at its size.
    EXPECT_NEAR(ImportScaling::sharpenStrength(1 / scale), 2.66, 0.005);
    EXPECT_DOUBLE_EQ(ImportScaling::sharpenStrength(1), 10);
}

TEST(ExportScalingTest, ResamplesToTheChosenSizeAndStretchesWhenAsked) {
    raster::BitmapData photo(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            photo.setPixel(x, y, x < 2 ? rgb(0, 0, 0) : rgb(200, 200, 200));
    // The sides grow by different factors, 2 across and 8/3 down, so the proportions are not kept.
    const auto square = ExportScaling::resample(photo, 8, 8);
    ASSERT_EQ(square->width(), 8);
    ASSERT_EQ(square->height(), 8);
    EXPECT_EQ(square->getPixel(0, 7), rgb(0, 0, 0));
    EXPECT_EQ(square->getPixel(7, 0), rgb(200, 200, 200));
    // Columns 3 and 4 lie on either side of the black and grey edge, at equal distances. An even
    // blend gives them shares that add up to the full 200, such as 50 and 150.
    EXPECT_EQ(red(square->getPixel(3, 4)) + red(square->getPixel(4, 4)), 200);
}

} // namespace
