/*
 * Renders small scenes with OffscreenRenderer and compares single pixels with exact or nearly
 * exact colours. The stage tests build their tree from rect() shapes, containers and bitmap views
 * on the fixture's stage; the last one renders an object without any stage. Coordinates are mostly
 * whole numbers, so edges fall between pixels and the first pixel outside a shape can be checked
 * too.
 */
#include "platform/host/OffscreenRenderer.h"

#include "platform/display/BitmapView.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace platform::host {
namespace {

using display::BlendMode;
using display::Container;
using display::Shape;

// The coordinates go into the drawing itself and the object stays at position 0, 0. The alpha
// belongs to the fill and is separate from the object's own setAlpha.
std::shared_ptr<Shape> rect(double x, double y, double width, double height, std::uint32_t color,
                            double alpha = 1.0) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(x, y, width, height);
    shape->graphics().endFill();
    return shape;
}

// A 40 × 30 stage over black; pixels are read as 0xAARRGGBB.
class OffscreenRendererTest : public testing::Test {
protected:
    OffscreenRendererTest() { stage->resize(40, 30); }

    // Renders the whole stage afresh on each call, so it shows changes made since the last one.
    QRgb pixel(int x, int y) { return OffscreenRenderer::render(*stage).pixel(x, y); }

    motion::ManualClock clock;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(clock);
};

TEST_F(OffscreenRendererTest, RectangleCoversExactlyItsPixels) {
    auto red = rect(0, 0, 8, 6, 0xFF0000);
    // 8 × 6 pixels from (10, 5) cover columns 10 to 17 and rows 5 to 10, so column 18 and row 11
    // are the first ones outside.
    red->setPosition(10, 5);
    stage->addChild(red);
    const QImage image = OffscreenRenderer::render(*stage);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(10, 5), 0xFFFF0000);
    EXPECT_EQ(image.pixel(17, 10), 0xFFFF0000);
    EXPECT_EQ(image.pixel(9, 5), 0xFF000000);
    EXPECT_EQ(image.pixel(18, 10), 0xFF000000);
    EXPECT_EQ(image.pixel(10, 11), 0xFF000000);
}

TEST_F(OffscreenRendererTest, AlphaMultipliesDownTheTree) {
    auto parent = std::make_shared<Container>();
    parent->setAlpha(0.5);
    auto white = rect(0, 0, 40, 30, 0xFFFFFF, 0.5);
    parent->addChild(white);
    stage->addChild(parent);
    EXPECT_NEAR(qRed(pixel(20, 15)), 64, 1); // 255 × 0.5 × 0.5 over black
}

TEST_F(OffscreenRendererTest, EraseChildCutsAHoleInItsLayerOnly) {
    stage->addChild(rect(0, 0, 40, 30, 0x0000FF)); // below the layer: shows through the hole
    auto overlay = std::make_shared<Container>();
    // A layer is composed by itself before it goes onto the stage, which lets the erasing child
    // remove the overlay's white and leave the blue beneath untouched.
    overlay->setBlendMode(BlendMode::Layer);
    overlay->addChild(rect(0, 0, 40, 30, 0xFFFFFF));
    // Covers columns and rows 10 to 14, so (15, 15) is already white again.
    auto hole = rect(10, 10, 5, 5, 0x000000);
    hole->setBlendMode(BlendMode::Erase);
    overlay->addChild(hole);
    stage->addChild(overlay);
    EXPECT_EQ(pixel(12, 12), 0xFF0000FF);
    EXPECT_EQ(pixel(9, 12), 0xFFFFFFFF);
    EXPECT_EQ(pixel(15, 15), 0xFFFFFFFF);
}

TEST_F(OffscreenRendererTest, ClipRectAndMaskLimitWhatIsDrawn) {
    auto clipped = std::make_shared<Container>();
    clipped->addChild(rect(0, 0, 20, 20, 0xFF0000));
    clipped->setClipRect(QRectF(0, 0, 10, 10));
    stage->addChild(clipped);

    auto masked = rect(20, 0, 20, 20, 0x00FF00);
    auto mask = rect(30, 0, 10, 10, 0x000000);
    stage->addChild(mask);
    // The green spans columns 20 to 39 and the mask 30 to 39, so 30 to 39 remain. The mask is
    // black but the result is green: its shape counts, not its colour.
    masked->setMask(mask);
    stage->addChild(masked);

    EXPECT_EQ(pixel(5, 5), 0xFFFF0000);
    EXPECT_EQ(pixel(15, 15), 0xFF000000);
    EXPECT_EQ(pixel(35, 5), 0xFF00FF00);
    EXPECT_EQ(pixel(25, 5), 0xFF000000); // outside the mask, and the mask itself is not drawn
}

TEST_F(OffscreenRendererTest, BitmapShowsItsPixelsAndAWriteAsksForAPaint) {
    auto bitmap = std::make_shared<raster::BitmapData>(4, 4, false, 0xFF336699);
    auto view = std::make_shared<display::BitmapView>(bitmap);
    // With the view at (2, 2), bitmap pixel (1, 1) appears at stage pixel (3, 3).
    view->setPosition(2, 2);
    stage->addChild(view);
    EXPECT_EQ(pixel(3, 3), 0xFF336699);
    stage->markPainted();
    EXPECT_FALSE(stage->needsPaint());
    // The write goes to the bitmap and not to the view, so the news has to travel from the bitmap
    // to the stage that shows it.
    bitmap->setPixel(1, 1, 0xFFFFFFFF);
    EXPECT_TRUE(stage->needsPaint());
    EXPECT_EQ(pixel(3, 3), 0xFFFFFFFF);
}

TEST_F(OffscreenRendererTest, ObjectRendersInItsOwnFrameAtAScale) {
    auto shape = rect(0, 0, 10, 5, 0xFF0000);
    shape->setPosition(100, 100); // ignored: the object's own frame
    // 10 × 5 units at scale 2 give 20 × 10 pixels, and the last of them, (19, 9), is still red.
    const QImage image = OffscreenRenderer::render(*shape, 2);
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixel(19, 9), 0xFFFF0000);
}

} // namespace
} // namespace platform::host
