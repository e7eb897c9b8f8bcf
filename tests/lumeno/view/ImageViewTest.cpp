/*
 * Drives the photo view through the stage as a user would, with wheel turns, pinches, taps and
 * drags, then reads back the zoom, the crop window, the circle marks and the mask made from them.
 * Each fixture puts a photo on screen first, and the crop and circle fixtures fix its scale and
 * position before they switch mode, so that expected values can be worked out by hand. Stage
 * points become photo pixels by undoing the zoom, then the bitmap's position, then its scale.
 * Entering a mode resets its state: crop mode lays its window out afresh and circle mode empties
 * its list.
 */
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "lumeno/view/events/ImageViewEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/host/OffscreenRenderer.h"

#include <QColor>
#include <QImage>

#include <algorithm>

namespace workspace {
namespace {

using lumeno::view::CropLayer;
using lumeno::view::ImageView;
using lumeno::view::events::ImageViewEvent;

// A photo on screen, nothing in front of it.
class PhotoOnScreen : public Workspace {
protected:
    PhotoOnScreen() { addPhoto(); }
    // Each turn is sent on its own, because the view counts turns and not the size of the delta.
    void wheel(int delta, int steps) {
        for (int i = 0; i < steps; ++i)
            h.stage->turnWheel({500, 400}, delta);
    }
};

// A start zoom, the delta of one turn, the number of turns and the zoom expected after them.
struct WheelCase {
    const char* name;
    double from;
    int delta;
    int steps;
    double zoom;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case is printed as raw bytes.
void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class WheelZoom : public PhotoOnScreen, public testing::WithParamInterface<WheelCase> {};

// One turn is 0.05, so ten turns up from 1 give 1.5 and four down from 2 give 1.8. At 4 and at 1
// further turns are swallowed. The tolerance allows for the rounding that repeated additions of
// 0.05 build up.
TEST_P(WheelZoom, StepsByAHundredthOfTwentyWithinOneToFour) {
    imageView().setZoom(GetParam().from);
    wheel(GetParam().delta, GetParam().steps);
    EXPECT_NEAR(imageView().zoom(), GetParam().zoom, 1e-9);
    EXPECT_DOUBLE_EQ(imageView().imageContainer()->scaleY(), imageView().zoom());
}

INSTANTIATE_TEST_SUITE_P(Steps, WheelZoom,
                         testing::Values(WheelCase{"TenUpFromOne", 1, 120, 10, 1.5},
                                         WheelCase{"AnyPositiveDeltaIsOneStep", 1, 1, 2, 1.1},
                                         WheelCase{"DownFromTwo", 2, -120, 4, 1.8},
                                         WheelCase{"NoFurtherThanFour", 4, 120, 3, 4},
                                         WheelCase{"NoLowerThanOne", 1, -120, 3, 1}),
                         [](const testing::TestParamInfo<WheelCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once per suite, so a case's name must be a plain
                             // identifier.
                             return std::string(info.param.name);
                         });

struct PinchCase {
    const char* name;
    double scaleX;
    double scaleY;
    double zoom;
};

void PrintTo(const PinchCase& c, std::ostream* os) {
    *os << c.name;
}

class PinchZoom : public PhotoOnScreen, public testing::WithParamInterface<PinchCase> {};

// Only the side of 1 on which the mean falls counts. Scales 1.2 and 0.9 have mean 1.05, one step
// in from 2 to 2.05; scales 3 and 3 also give just one step. A mean of exactly 1 counts as out.
TEST_P(PinchZoom, StepsByTheMeanOfItsScales) {
    // Zoom 2 leaves room both ways, so neither limit can hide a step.
    imageView().setZoom(2);
    h.stage->pinch({500, 400}, GetParam().scaleX, GetParam().scaleY);
    EXPECT_NEAR(imageView().zoom(), GetParam().zoom, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Steps, PinchZoom,
                         testing::Values(PinchCase{"MeanAboveOneZoomsIn", 1.2, 0.9, 2.05},
                                         PinchCase{"MeanOfOneZoomsOut", 1, 1, 1.95},
                                         PinchCase{"AWideSpreadIsStillOneStep", 3, 3, 2.05},
                                         PinchCase{"APinchIsOneStepOut", 0.5, 0.4, 1.95}),
                         [](const testing::TestParamInfo<PinchCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ImageViewWithoutPhoto, APinchChangesNothing) {
    AppHarness h;
    ImageView& view = *h.mainView().imageView();
    view.setZoom(2);
    h.stage->pinch({500, 400}, 1.5, 1.5);
    EXPECT_DOUBLE_EQ(view.zoom(), 2);
}

TEST_F(PhotoOnScreen, CropModeResetsTheZoomAndRefusesWheelAndPinch) {
    imageView().setZoom(2.5);
    // Scrolls away first, so that the container's return to the origin below is a real change.
    imageView().scrollPane()->setScrollPosition({300, 200});
    imageView().setMode(ImageView::CROP_MODE);
    EXPECT_DOUBLE_EQ(imageView().zoom(), 1);
    EXPECT_FALSE(imageView().zoomEnabled());
    EXPECT_EQ(imageView().imageContainer()->position(), QPointF(0, 0));
    wheel(120, 3);
    h.stage->pinch({500, 400}, 2, 2);
    EXPECT_DOUBLE_EQ(imageView().zoom(), 1);

    imageView().setMode(ImageView::NORMAL_MODE);
    // One step from 1 shows that the refused turns were not saved up and that the old zoom of 2.5
    // does not come back.
    wheel(120, 1);
    EXPECT_DOUBLE_EQ(imageView().zoom(), 1.05);
}

TEST_F(PhotoOnScreen, BackAtZoomOneThePhotoIsAtTheOriginAgain) {
    imageView().setZoom(3);
    imageView().scrollPane()->setScrollPosition({900, 700});
    // Makes sure the scroll has moved the photo; otherwise the last check would pass without
    // proving anything.
    ASSERT_NE(imageView().imageContainer()->position(), QPointF(0, 0));
    imageView().setZoom(1);
    EXPECT_EQ(imageView().imageContainer()->position(), QPointF(0, 0));
}

// A 1000 × 750 photo shown at scale 0.5 at (12, 40), in crop mode.
class CropMode : public Workspace {
protected:
    // The scale and position must be set before the mode, since the crop window is laid out from
    // them on entry. The photo then covers x from 12 to 512 and y from 40 to 415.
    CropMode() {
        addPhoto(1000, 750);
        imageView().bitmap()->setScale(0.5);
        imageView().bitmap()->setPosition(12, 40);
        imageView().setMode(ImageView::CROP_MODE);
    }
    CropLayer& crop() { return *imageView().cropLayer(); }
    QPointF corner(CropLayer::Corner c) { return crop().handle(c); }
    // The offset counts from where the handle is now, so successive drags add up.
    void dragCorner(CropLayer::Corner c, QPointF by) { drag(corner(c), corner(c) + by); }
    void dragWindow(QPointF by) {
        const QPointF grip = crop().window().center();
        drag(grip, grip + by);
    }
};

// The inset is 35 on every side: 12 + 35 = 47, 40 + 35 = 75, 500 - 70 = 430 and 375 - 70 = 305.
// The readout gives this size in view units, 430 / 305 being 1.41, and sits 10 units in from the
// window's top left corner.
TEST_F(CropMode, StartsWithTheWindowInsetFromThePhotosEdges) {
    EXPECT_EQ(crop().window(), QRectF(47, 75, 430, 305));
    EXPECT_EQ(corner(CropLayer::BottomRight), QPointF(477, 380));
    EXPECT_EQ(crop().label()->text(), "size: 430w x 305h\naspect ratio: 1.41");
    EXPECT_EQ(crop().label()->position(), QPointF(57, 85));
    // The overlay has to be the last child to be drawn above the photo.
    EXPECT_EQ(imageView().getChildIndex(crop()), imageView().numChildren() - 1);
}

TEST_F(CropMode, TheReadoutIsWhiteTextOnTheDialogsCharcoalPanel) {
    const platform::display::TextField& label = *crop().label();
    EXPECT_EQ(label.textColor(), 0xFFFFFFu);
    const QImage shot = platform::host::OffscreenRenderer::render(*h.stage);
    // Just left of the text, inside the panel's margin: charcoal at 94 % over the photo.
    const QPointF margin = label.localToGlobal({-2, label.height() / 2});
    // At 94 % cover the photo adds at most about 15 to a channel, so even a white photo leaves
    // room under the limit of 50.
    const QColor panel = shot.pixelColor(margin.toPoint());
    EXPECT_LT(std::max({panel.red(), panel.green(), panel.blue()}), 50) << panel.name().toStdString();
}

TEST_F(CropMode, BoundsArePhotoPixels) {
    // Subtracting the present corner turns the wanted end point (247, 175) into an offset.
    dragCorner(CropLayer::BottomRight, QPointF(247, 175) - corner(CropLayer::BottomRight));
    ASSERT_EQ(crop().window(), QRectF(47, 75, 200, 100));
    // Position is taken off before scale: (47 - 12) / 0.5 = 70 and (75 - 40) / 0.5 = 70, while the
    // size is only divided, 200 / 0.5 = 400 and 100 / 0.5 = 200.
    EXPECT_EQ(imageView().cropBounds(), (raster::Rect{70, 70, 400, 200}));
}

// The grabbed handle follows the pointer at once, while its neighbours and the window wait for the
// next tick. Top left shares its x with bottom left and its y with top right; the opposite corner
// stays put.
TEST_F(CropMode, DraggingACornerCarriesItsNeighboursOncePerFrame) {
    const QPointF grip = corner(CropLayer::TopLeft);
    h.stage->movePointer(grip);
    h.stage->pressPointer(grip);
    h.stage->movePointer(grip + QPointF(20, 10));
    EXPECT_EQ(corner(CropLayer::TopLeft), QPointF(67, 85));
    EXPECT_EQ(crop().window(), QRectF(47, 75, 430, 305)) << "the window follows at the next frame";
    h.clock.advanceTicks(1);
    EXPECT_EQ(corner(CropLayer::BottomLeft), QPointF(67, 380));
    EXPECT_EQ(corner(CropLayer::TopRight), QPointF(477, 85));
    EXPECT_EQ(corner(CropLayer::BottomRight), QPointF(477, 380));
    EXPECT_EQ(crop().window(), QRectF(67, 85, 410, 295));
    h.stage->releasePointer(grip + QPointF(20, 10));
    EXPECT_FALSE(crop().dragging());
    // The target outlives the drag, so dragging() and not dragTarget() tells whether one is under
    // way.
    EXPECT_EQ(crop().dragTarget(), crop().handleShape(CropLayer::TopLeft).get());
}

struct ExtremeDrag {
    const char* name;
    int corner; // a CropLayer::Corner, or -1 for the window
    QPointF by;
    QRectF window;
};

void PrintTo(const ExtremeDrag& c, std::ostream* os) {
    *os << c.name;
}

class CropLimits : public CropMode, public testing::WithParamInterface<ExtremeDrag> {};

// The offsets go far beyond the photo, so each result shows a limit and not the distance dragged.
TEST_P(CropLimits, KeepTheCornersOnThePhotoAndThirtyFiveApart) {
    const ExtremeDrag& c = GetParam();
    // The sign is tested before the cast because -1 is no corner.
    if (c.corner < 0)
        dragWindow(c.by);
    else
        dragCorner(static_cast<CropLayer::Corner>(c.corner), c.by);
    EXPECT_EQ(crop().window(), c.window);
}

// Top left stops 35 short of the opposite corner (477, 380), at (442, 345), or at the photo's own
// corner (12, 40). A moved window keeps its size: 512 - 430 = 82 and 415 - 305 = 110 are the
// furthest it goes.
INSTANTIATE_TEST_SUITE_P(
    Drags, CropLimits,
    testing::Values(
        ExtremeDrag{"TopLeftPastTheOthers", CropLayer::TopLeft, {1000, 1000}, {442, 345, 35, 35}},
        ExtremeDrag{"TopLeftOffThePhoto", CropLayer::TopLeft, {-500, -500}, {12, 40, 465, 340}},
        ExtremeDrag{"TopRightPastTheOthers", CropLayer::TopRight, {-1000, 1000}, {47, 345, 35, 35}},
        ExtremeDrag{"BottomLeftPastTheOthers", CropLayer::BottomLeft, {1000, -1000}, {442, 75, 35, 35}},
        ExtremeDrag{"BottomRightPastTheOthers", CropLayer::BottomRight, {-1000, -1000}, {47, 75, 35, 35}},
        ExtremeDrag{"BottomRightOffThePhoto", CropLayer::BottomRight, {500, 500}, {47, 75, 465, 340}},
        ExtremeDrag{"WindowOffThePhoto", -1, {1000, 1000}, {82, 110, 430, 305}},
        ExtremeDrag{"WindowOffTheOtherWay", -1, {-1000, -1000}, {12, 40, 430, 305}}),
    [](const testing::TestParamInfo<ExtremeDrag>& info) { return std::string(info.param.name); });

TEST_F(CropMode, ANewStartAfterMovingTheWindowInsetsItAgain) {
    dragWindow({-20, -20});
    ASSERT_EQ(crop().window().topLeft(), QPointF(27, 55));
    // Setting the mode it is already in is not ignored; it starts the crop again.
    imageView().setMode(ImageView::CROP_MODE);
    EXPECT_EQ(crop().window(), QRectF(47, 75, 430, 305));
}

TEST_F(CropMode, LeavingCropModeTakesTheOverlayAway) {
    imageView().setMode(ImageView::NORMAL_MODE);
    // The view keeps the layer and only takes it off the display list, so crop() can still be
    // dereferenced here.
    EXPECT_EQ(crop().parent(), nullptr);
    EXPECT_TRUE(imageView().zoomEnabled());
}

// An inset of 35 on both sides would leave 60 - 70 = -10 by 45 - 70 = -25, so the window takes the
// whole photo. The least size still holds when dragging: 72 - 35 = 37 and 85 - 35 = 50.
TEST_F(CropMode, APhotoTooSmallForTheInsetIsCroppedWholeOnThatAxis) {
    imageView().bitmap()->setScale(0.06); // 60 × 45 units
    imageView().setMode(ImageView::CROP_MODE);
    EXPECT_EQ(crop().window(), QRectF(12, 40, 60, 45));
    dragCorner(CropLayer::TopLeft, {100, 100});
    EXPECT_EQ(crop().window(), QRectF(37, 50, 35, 35));
}

struct LabelCase {
    double width;
    double height;
    const char* text;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

// "99_5x40_4": the crop's size in photo pixels.
std::string labelCaseName(const testing::TestParamInfo<LabelCase>& info) {
    std::string name = QStringLiteral("%1x%2").arg(info.param.width).arg(info.param.height).toStdString();
    // A size such as 99.5 brings a point into the name, which GoogleTest does not allow.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class CropLabel : public testing::TestWithParam<LabelCase> {};

// The ratio comes from the rounded sizes: 99.5 by 40.4 becomes 100 by 40 and so 2.50, where the
// unrounded sizes would give 2.46.
TEST_P(CropLabel, ShowsTheRoundedSizeAndItsRatio) {
    EXPECT_EQ(CropLayer::labelText(GetParam().width, GetParam().height), GetParam().text);
}

// Ratios above one show three significant digits, as 34.3 does, and those of one or less show two,
// as 0.050 does.
INSTANTIATE_TEST_SUITE_P(Sizes, CropLabel,
                         testing::Values(LabelCase{300, 200, "size: 300w x 200h\naspect ratio: 1.50"},
                                         LabelCase{200, 300, "size: 200w x 300h\naspect ratio: 0.67"},
                                         LabelCase{250, 250, "size: 250w x 250h\naspect ratio: 1.0"},
                                         LabelCase{99.5, 40.4, "size: 100w x 40h\naspect ratio: 2.50"},
                                         LabelCase{1200, 35, "size: 1200w x 35h\naspect ratio: 34.3"},
                                         LabelCase{35, 700, "size: 35w x 700h\naspect ratio: 0.050"},
                                         // Rounding up to the next power of ten keeps the digits.
                                         LabelCase{249, 250, "size: 249w x 250h\naspect ratio: 1.0"},
                                         LabelCase{2999, 300, "size: 2999w x 300h\naspect ratio: 10.0"},
                                         LabelCase{35, 351, "size: 35w x 351h\naspect ratio: 0.10"}),
                         labelCaseName);

// The same photo in circle mode; its pixel (px, py) is at view point (12 + px / 2, 40 + py / 2).
class CircleMode : public Workspace {
protected:
    CircleMode() {
        addPhoto(1000, 750);
        imageView().bitmap()->setScale(0.5);
        imageView().bitmap()->setPosition(12, 40);
        imageView().setMode(ImageView::CIRCLE_MODE);
        imageView().addEventListener(ImageViewEvent::CIRCLE_ADDED,
                                     [this](platform::events::Event&) { ++added; });
    }
    // Counts the events, to be compared with the length of the list.
    int added = 0;
};

TEST_F(CircleMode, ATapLeavesAMarkInThePhotosPixels) {
    h.tap({112, 90});
    ASSERT_EQ(imageView().circleList().size(), 1u);
    const utils::CircleMark mark = imageView().circleList()[0];
    // The tap is at photo pixel ((112 - 12) * 2, (90 - 40) * 2) = (200, 100). A mark stores the
    // top left of its box, half the brush of 35 back from there.
    EXPECT_DOUBLE_EQ(mark.x, 200 - 17.5);
    EXPECT_DOUBLE_EQ(mark.y, 100 - 17.5);
    EXPECT_DOUBLE_EQ(mark.width, 35);
    EXPECT_DOUBLE_EQ(mark.height, 35);
    EXPECT_EQ(added, 1);
}

TEST_F(CircleMode, TheBrushShrinksWithTheZoomAndMarksMayLieOffThePhoto) {
    imageView().setBrushSize(20);
    imageView().setZoom(2);
    // Puts the zoomed photo at a known place, its corner (12, 40) now at (24, 80), so the tap at
    // (4, 30) falls above and left of it.
    imageView().scrollPane()->scrollToStart();
    h.tap({4, 30});
    ASSERT_EQ(imageView().circleList().size(), 1u);
    const utils::CircleMark mark = imageView().circleList()[0];
    // The brush of 20 is divided by the zoom of 2; the bitmap's scale of 0.5 plays no part, as the
    // 35 pixel mark at zoom 1 also shows.
    EXPECT_DOUBLE_EQ(mark.width, 10);
    EXPECT_LT(mark.x, 0);
    EXPECT_LT(mark.y, 0);
}

TEST_F(CircleMode, RemovingTheTopMarkCountsWhatIsLeft) {
    h.tap({112, 90});
    h.tap({212, 190});
    EXPECT_EQ(imageView().removeTopCircle(), 1);
    EXPECT_EQ(imageView().removeTopCircle(), 0);
    // With nothing left to remove the call is harmless and gives 0 again, the same answer as for
    // taking the last mark.
    EXPECT_EQ(imageView().removeTopCircle(), 0);
    EXPECT_TRUE(imageView().circleList().empty());
}

TEST_F(CircleMode, MarksOutliveCircleModeButTapsNoLongerAddAny) {
    h.tap({112, 90});
    h.tap({312, 240});
    imageView().setMode(ImageView::NORMAL_MODE);
    h.tap({212, 190});
    EXPECT_EQ(imageView().circleList().size(), 2u);
    EXPECT_EQ(added, 2);

    // The mask has the photo's full size, not the size shown. The taps lie at pixels (200, 100)
    // and (600, 400), and (400, 250) is midway between them, clear of both discs.
    const raster::BitmapPtr mask = imageView().redEyeData();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->width(), 1000);
    EXPECT_EQ(mask->height(), 750);
    EXPECT_GT(mask->getPixel(200, 100) >> 24, 0u);
    EXPECT_GT(mask->getPixel(600, 400) >> 24, 0u);
    EXPECT_EQ(mask->getPixel(400, 250), 0u);
    // 12 pixels from the middle is still inside the disc's radius of 17.5.
    EXPECT_EQ(mask->getPixel(200 + 12, 100), mask->getPixel(200, 100))
        << "the whole disc marks the mask as its middle does, not only the bright dot drawn there";

    // Entering circle mode empties the list, so the mask has to be fetched before this.
    imageView().setMode(ImageView::CIRCLE_MODE);
    EXPECT_TRUE(imageView().circleList().empty());
}

} // namespace
} // namespace workspace
