/*
 * Checks how a picture is scaled, centred and clipped inside the box of an image component. The
 * plain tests read the geometry of the inner bitmap and need no stage. The later ones put the
 * component on a stage, render it and sample pixels just inside and just outside the expected
 * edges, or ask which object lies under a point. Tests that leave the edge mode alone rely on fill
 * mode being the default.
 */
#include "kit/components/Image.h"
#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using components::Image;

// The default colour is opaque red, which stands out from the black that the stage tests expect
// wherever nothing is painted.
raster::BitmapPtr picture(int width, int height, std::uint32_t argb = 0xFFFF0000) {
    return std::make_shared<raster::BitmapData>(width, height, true, argb);
}

TEST(ImageTest, FitsOrFillsTheBoxCentredAndCappedAtTwice) {
    struct Case {
        int pictureWidth, pictureHeight;
        double boxWidth, boxHeight;
        bool clipEdges;
        double scale, x, y;
        // The component's displayed size: the part of the picture inside the box.
        double shownWidth, shownHeight;
    };
    // Fill mode takes the larger of the two side ratios, fit mode the smaller. For 100x50 in 70x48
    // the ratios are 0.7 and 0.96: filling gives 96x48, so x is (70 - 96) / 2 = -13, and fitting
    // gives 70x35, so y is (48 - 35) / 2 = 6.5. The 10x10 picture would need a scale of 10, is
    // held at 2 and sits at (100 - 20) / 2 = 40.
    const Case cases[] = {
        {100, 50, 70, 48, true, 0.96, -13, 0, 70, 48},
        {100, 50, 70, 48, false, 0.7, 0, 6.5, 70, 35},
        {10, 10, 100, 100, false, 2, 40, 40, 20, 20},
        // Fill mode stops at twice too, and then does not cover the box.
        {10, 10, 100, 100, true, 2, 40, 40, 20, 20},
        {50, 100, 48, 70, true, 0.96, 0, -13, 48, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in " << c.boxWidth
                                        << "x" << c.boxHeight << (c.clipEdges ? " filled" : " fitted"));
        Image image;
        image.setClipEdges(c.clipEdges);
        image.setSize(c.boxWidth, c.boxHeight);
        image.setBitmapData(picture(c.pictureWidth, c.pictureHeight));
        const auto& bitmap = image.bitmap();
        // Stop here if there is no bitmap, because the following lines dereference it.
        ASSERT_TRUE(bitmap);
        EXPECT_DOUBLE_EQ(bitmap->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(bitmap->scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(bitmap->x(), c.x);
        EXPECT_DOUBLE_EQ(bitmap->y(), c.y);
        EXPECT_NEAR(image.width(), c.shownWidth, 1e-9);
        EXPECT_NEAR(image.height(), c.shownHeight, 1e-9);
    }
}

TEST(ImageTest, UnsizedComponentTakesThePicturesSize) {
    Image image;
    image.setBitmapData(picture(640, 480));
    EXPECT_EQ(image.boxWidth(), 640);
    EXPECT_EQ(image.boxHeight(), 480);
    EXPECT_EQ(image.bitmap()->scaleX(), 1);
    EXPECT_EQ(image.bitmap()->position(), QPointF(0, 0));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 480);

    // A box side given alone keeps the other from the picture.
    Image halfSized;
    // Fit mode matters here: the ratios are 320 / 640 = 0.5 and 480 / 480 = 1, and the smaller one
    // wins. The picture becomes 320x240, which leaves (480 - 240) / 2 = 120 above it. Fill mode
    // would keep the scale at 1.
    halfSized.setClipEdges(false);
    halfSized.setWidth(320);
    halfSized.setBitmapData(picture(640, 480));
    EXPECT_EQ(halfSized.boxHeight(), 480);
    EXPECT_DOUBLE_EQ(halfSized.bitmap()->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(halfSized.bitmap()->y(), 120);
}

TEST(ImageTest, RefitsOnEveryChangeOfBoxModeAndPicture) {
    Image image;
    image.setSize(70, 48);
    image.setBitmapData(picture(100, 50));
    image.setClipEdges(false);
    EXPECT_DOUBLE_EQ(image.bitmap()->scaleX(), 0.7);
    // The height now limits the scale: 20 / 50 = 0.4 is less than 70 / 100. The picture is 40
    // wide, so x is (70 - 40) / 2 = 15.
    image.setHeight(20);
    EXPECT_DOUBLE_EQ(image.bitmap()->scaleX(), 0.4);
    EXPECT_DOUBLE_EQ(image.bitmap()->x(), 15);
    // The picture turned a quarter, as the rotation tool does, then the window resized.
    image.setBitmapData(picture(50, 100));
    image.setSize(200, 200);
    EXPECT_DOUBLE_EQ(image.bitmap()->scaleX(), 2);
    EXPECT_DOUBLE_EQ(image.bitmap()->x(), 50);
    EXPECT_DOUBLE_EQ(image.bitmap()->y(), 0);
    // The count after a second picture shows that the new bitmap replaced the earlier one instead
    // of being added beside it.
    EXPECT_EQ(image.numChildren(), 2);
}

TEST(ImageTest, AbsentPictureEmptiesTheComponent) {
    Image image;
    image.setSize(70, 48);
    EXPECT_EQ(image.bitmap(), nullptr);
    EXPECT_EQ(image.bitmapData(), nullptr);

    image.setBitmapData(picture(100, 50));
    image.setBitmapData(nullptr);
    EXPECT_EQ(image.bitmap(), nullptr);
    EXPECT_EQ(image.bitmapData(), nullptr);
    for (const auto& child : image.children())
        EXPECT_EQ(dynamic_cast<platform::display::BitmapView*>(child.get()), nullptr);
}

TEST(ImageTest, PictureSettingsReachTheInnerBitmap) {
    Image image;
    // Set before there is a picture, so the component has to remember the setting and apply it to
    // the bitmap it makes later.
    image.setSmoothing(false);
    const auto shown = picture(8, 8);
    image.setBitmapData(shown);
    EXPECT_EQ(image.bitmapData(), shown);
    EXPECT_FALSE(image.bitmap()->smoothing());
    EXPECT_TRUE(Image().smoothing());
}

// On a stage, what is painted and what takes touches.
class ImageOnStageTest : public testing::Test {
protected:
    ImageOnStageTest() {
        stage->resize(200, 120);
        image->setPosition(20, 10);
        stage->addChild(image);
    }

    // Renders the whole stage anew for each sample and drops the alpha byte, so expectations are
    // plain RGB values.
    std::uint32_t painted(int x, int y) {
        return platform::host::OffscreenRenderer::render(*stage).pixel(x, y) & 0xFFFFFF;
    }

    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<Image> image = std::make_shared<Image>();
};

TEST_F(ImageOnStageTest, FillModeShowsNothingOutsideTheBox) {
    image->setSize(70, 48);
    image->setBitmapData(picture(100, 50));
    EXPECT_EQ(painted(20, 10), 0xFF0000u);
    EXPECT_EQ(painted(89, 57), 0xFF0000u);
    // The box covers x 20 to 89 and y 10 to 57 on the stage, but the scaled picture is 96 wide and
    // reaches from x 7 to 103. Without clipping, this pixel and the one at x 90 would be red.
    EXPECT_EQ(painted(19, 30), 0x000000u);
    EXPECT_EQ(painted(90, 30), 0x000000u);
    EXPECT_EQ(painted(50, 58), 0x000000u);
}

TEST_F(ImageOnStageTest, FitModeLeavesEqualMargins) {
    image->setClipEdges(false);
    image->setSize(70, 48);
    image->setBitmapData(picture(100, 50));
    // The picture spans rows 6.5 to 41.5 of the box.
    EXPECT_EQ(painted(40, 10 + 5), 0x000000u);
    // Rows 6 and 41 are only half covered by the picture, so the samples keep to rows 5, 7, 40 and
    // 42, whose colour is certain.
    EXPECT_EQ(painted(40, 10 + 7), 0xFF0000u);
    EXPECT_EQ(painted(40, 10 + 40), 0xFF0000u);
    EXPECT_EQ(painted(40, 10 + 42), 0x000000u);
}

TEST_F(ImageOnStageTest, EmptyFillModeBoxTakesTouches) {
    image->setSize(70, 48);
    // With no picture set, the hit must come from the box itself. It ends at x = 20 + 70 = 90, so
    // the second point, at 95, misses.
    EXPECT_EQ(stage->objectUnderPoint({25, 15}), image.get());
    EXPECT_EQ(stage->objectUnderPoint({95, 15}), nullptr);
}

} // namespace
