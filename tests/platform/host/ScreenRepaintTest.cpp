/*
 * Checks that repainting just the damaged parts of a screen image gives the same picture as
 * rendering the whole stage. The fixture builds a scene and paints it once into a QImage; the
 * tests then change something, call OffscreenRenderer::repaint and compare the image with a full
 * render. Another test compares a bitmap view that has been drawn before with a newly made one.
 * Within a test the changes build on each other, so the order of the table entries matters.
 */
#include "platform/display/BitmapView.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"
#include "platform/motion/ManualClock.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform::host {
namespace {

// Draws at the shape's own origin and places it with setPosition, so a later setPosition replaces
// x and y instead of adding to them.
std::shared_ptr<display::Shape> box(double x, double y, double width, double height, std::uint32_t rgb) {
    auto shape = std::make_shared<display::Shape>();
    shape->graphics().beginFill(rgb);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    shape->setPosition(x, y);
    return shape;
}

// A bitmap whose every pixel differs from its neighbours, so a stale or shifted copy shows.
raster::BitmapPtr pattern(int width, int height, std::uint32_t salt) {
    // Red grows by 40 per column and green by 40 per row, both wrapping at 256, and the salt
    // shifts red and fills blue. Pixel (1, 2) is 0xFF285000 with salt 0 and 0xFF8B5063 with salt
    // 99. The salt must stay below 256, or it would spill into green.
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->setPixel(x, y,
                             0xFF000000 | ((x * 40 + salt) & 0xFF) << 16 | ((y * 40) & 0xFF) << 8 | salt);
    return bitmap;
}

// A small scene of boxes, a masked box, a scaled photo-like bitmap and, far from the rest, a
// bystander that no change touches; the screen is painted whole first.
class ScreenRepaint : public testing::Test {
public:
    ScreenRepaint() {
        stage->resize(200, 120);
        stage->addChild(group);
        group->addChild(moving);
        group->addChild(mask);
        masked->setMask(mask);
        group->addChild(masked);
        photo->setScale(1.5);
        // At scale 1.5 the 8 × 6 bitmap is 12 × 9 and ends at (112.25, 19.5). Its edges cut
        // through pixels, so damage that is rounded inward would leave stale borders.
        photo->setPosition(100.25, 10.5);
        group->addChild(photo);
        stage->addChild(bystander);
        // The image is still null here, so this first repaint also has to create it at the stage's
        // size.
        OffscreenRenderer::repaint(screen, *stage);
    }

    // These members are public because the change functions in the tables reach them through a
    // ScreenRepaint reference, which protected access would not allow.
    motion::ManualClock clock;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(clock);
    std::shared_ptr<display::Container> group = std::make_shared<display::Container>();
    std::shared_ptr<display::Shape> moving = box(10, 10, 20, 20, 0xFF0000);
    std::shared_ptr<display::Shape> masked = box(40, 10, 40, 40, 0x00FF00);
    std::shared_ptr<display::Shape> mask = box(40, 10, 20, 20, 0);
    std::shared_ptr<display::BitmapView> photo =
        std::make_shared<display::BitmapView>(pattern(8, 6, 0), true);
    std::shared_ptr<display::Shape> bystander = box(170, 90, 20, 20, 0x0000FF);
    QImage screen;
};

TEST_F(ScreenRepaint, EachChangeRepaintsWhereItWasAndIsAndNothingFarFromIt) {
    // Entries continue from the scene the previous one left: "faded in" needs "faded out", and
    // "shown" needs "hidden". Raising the group to index 2 leaves the bystander at 0 and the new
    // box at 1, which is why removeChildAt(1) then takes that box away.
    const struct {
        const char* name;
        std::function<void(ScreenRepaint&)> change;
    } changes[] = {
        {"a box moved", [](ScreenRepaint& s) { s.moving->setPosition(60, 60); }},
        {"a box redrawn",
         [](ScreenRepaint& s) {
             s.moving->graphics().clear();
             s.moving->graphics().beginFill(0x00FFFF);
             // The circle reaches from -20 to 40 in the shape's own units, well beyond the old 20
             // × 20 box, so the damage must cover the new extent and not just the old one.
             s.moving->graphics().drawCircle(10, 10, 30);
             s.moving->graphics().endFill();
         }},
        {"a box faded out", [](ScreenRepaint& s) { s.moving->setAlpha(0); }},
        {"a box faded in", [](ScreenRepaint& s) { s.moving->setAlpha(0.5); }},
        {"a box hidden", [](ScreenRepaint& s) { s.moving->setVisible(false); }},
        {"a box shown", [](ScreenRepaint& s) { s.moving->setVisible(true); }},
        {"a box removed", [](ScreenRepaint& s) { s.group->removeChild(*s.moving); }},
        {"a box added", [](ScreenRepaint& s) { s.group->addChild(box(5, 70, 30, 30, 0xFFFF00)); }},
        {"a box added to the stage itself",
         [](ScreenRepaint& s) { s.stage->addChild(box(120, 70, 20, 20, 0xFF00FF)); }},
        {"a box raised to the top", [](ScreenRepaint& s) { s.stage->setChildIndex(*s.group, 2); }},
        {"a box taken off the stage itself", [](ScreenRepaint& s) { s.stage->removeChildAt(1); }},
        {"the group moved", [](ScreenRepaint& s) { s.group->setPosition(-7, 12); }},
        {"the mask moved", [](ScreenRepaint& s) { s.mask->setPosition(60, 30); }},
        {"the bitmap's pixels rewritten in place",
         [](ScreenRepaint& s) { s.photo->bitmapData()->setPixel(3, 3, 0xFFFFFFFF); }},
        {"another bitmap shown", [](ScreenRepaint& s) { s.photo->setBitmapData(pattern(8, 6, 99)); }},
        {"the bitmap moved by half a pixel", [](ScreenRepaint& s) { s.photo->setX(100.75); }},
        {"the bitmap zoomed", [](ScreenRepaint& s) { s.photo->setScale(4); }},
        {"the bitmap shown unsmoothed", [](ScreenRepaint& s) { s.photo->setSmoothing(false); }},
        {"the group clipped", [](ScreenRepaint& s) { s.group->setClipRect(QRectF(0, 0, 50, 50)); }},
        {"a bitmap clipped away rewritten",
         [](ScreenRepaint& s) { s.photo->bitmapData()->setPixel(0, 0, 0xFF000000); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.change(*this);
        // Must be read before repaint, which uses the damage up. It catches damage that is too
        // large, while the comparison with a full render below catches damage that is too small.
        // toAlignedRect rounds outward, so a partly covered edge pixel counts as well.
        EXPECT_FALSE(stage->damage().intersects(bystander->bounds(nullptr).toAlignedRect()));
        const QRegion painted = OffscreenRenderer::repaint(screen, *stage);
        // Holds even for the last entry, where the rewritten bitmap lies outside the group's clip.
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_EQ(screen, OffscreenRenderer::render(*stage)) << "the screen shows stale pixels";
        EXPECT_TRUE(OffscreenRenderer::repaint(screen, *stage).isEmpty()) << "nothing left to paint";
    }
}

TEST_F(ScreenRepaint, TheStageChangedAsAWholeRepaintsEverything) {
    const struct {
        const char* name;
        std::function<void(display::Stage&)> change;
    } changes[] = {
        {"background", [](display::Stage& s) { s.setBackgroundColor(0x203040); }},
        {"size", [](display::Stage& s) { s.resize(180, 100); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.change(*stage);
        // Taken after the change, so for the second entry it is the new 180 × 100. The comparison
        // below also fails if the screen image has kept its old size, because QImage equality
        // includes the size.
        const QRect all(0, 0, stage->stageWidth(), stage->stageHeight());
        EXPECT_EQ(OffscreenRenderer::repaint(screen, *stage), QRegion(all));
        EXPECT_EQ(screen, OffscreenRenderer::render(*stage));
    }
}

// The scaled copy a bitmap view keeps must follow every change a fresh view would show.
TEST_F(ScreenRepaint, AKeptBitmapShowsWhatAFreshOneShows) {
    // Renders the scene with a new view in place of the photo. The bitmap is copied so that the
    // two views share no pixels or stored state, and the new view takes the photo's index to keep
    // the drawing order. Afterwards the photo is shown again and the new view removed, which
    // leaves the scene as it was.
    const auto freshRender = [this] {
        auto fresh = std::make_shared<display::BitmapView>(
            std::make_shared<raster::BitmapData>(*photo->bitmapData()), photo->smoothing());
        fresh->setScale(photo->scaleX());
        fresh->setPosition(photo->x(), photo->y());
        group->addChildAt(fresh, group->getChildIndex(*photo));
        photo->setVisible(false);
        const QImage image = OffscreenRenderer::render(*stage);
        photo->setVisible(true);
        group->removeChild(*fresh);
        return image;
    };
    // The changes add up here too. By the time the view moves to x = 190.5 it is 8 × 2.25 = 18
    // wide, so 9.5 of it lie on the 200 wide stage and the rest is cut off.
    const struct {
        const char* name;
        std::function<void(display::BitmapView&)> change;
    } changes[] = {
        {"pixels rewritten", [](display::BitmapView& v) { v.bitmapData()->setPixel(2, 1, 0xFF102030); }},
        {"moved by a third of a pixel", [](display::BitmapView& v) { v.setY(10.8333); }},
        {"scaled", [](display::BitmapView& v) { v.setScale(2.25); }},
        {"half off the stage", [](display::BitmapView& v) { v.setX(190.5); }},
        {"smoothing off", [](display::BitmapView& v) { v.setSmoothing(false); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        OffscreenRenderer::render(*stage); // keeps the copy as things were
        change.change(*photo);
        // The two renders may be evaluated in either order, because freshRender restores the scene
        // before it returns.
        EXPECT_EQ(OffscreenRenderer::render(*stage), freshRender());
    }
}

} // namespace
} // namespace platform::host
