#include "../view/WorkspaceFixture.h"
#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "platform/host/HostWindow.h"
#include "support/TouchScreen.h"

#include <QCoreApplication>
#include <cmath>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::BrightnessDialog;

// The real application in its window, a photo open and the menus in, used from a touch screen.
// Fingers land on whole device-independent pixels, as Qt reports them.
class Touch : public Workspace {
protected:
    Touch() {
        const double ratio = window.devicePixelRatioF();
        window.resize(static_cast<int>(1024 / ratio), static_cast<int>(768 / ratio));
        window.show();
        QCoreApplication::processEvents();
        addPhoto();
        showMenus();
    }

    QPoint onWindow(QPointF stagePoint) const { return (stagePoint / window.devicePixelRatioF()).toPoint(); }
    QTest::QTouchEventWidgetSequence fingers() { return QTest::touchEvent(&window, touchScreen()); }
    void tapWithAFinger(QPointF stagePoint) {
        fingers().press(0, onWindow(stagePoint));
        h.clock.advanceTicks(1);
        fingers().release(0, onWindow(stagePoint));
    }
    // One frame between moves, as the slider and the pane follow the pointer per frame.
    void dragAFinger(QPointF from, QPointF to) {
        fingers().press(0, onWindow(from));
        h.clock.advanceTicks(1);
        fingers().move(0, onWindow(to));
        h.clock.advanceTicks(1);
        fingers().release(0, onWindow(to));
    }

    platform::host::HostWindow window{h.stage};
};

TEST_F(Touch, ATapOnAMenuButtonOpensTheToolAndADragMovesItsSlider) {
    tapWithAFinger(centreOf(*toolsMenu().button(ToolTypes::BRIGHTNESS)));
    h.clock.advance(600);
    auto dialog = std::dynamic_pointer_cast<BrightnessDialog>(mainView().currentTool());
    ASSERT_TRUE(dialog);
    const lumeno::components::Slider& slider = *dialog->brightnessSlider();
    const QRectF track = slider.track()->bounds(nullptr);
    dragAFinger(track.center(), {track.left() + 0.9 * track.width(), track.center().y()});
    EXPECT_NEAR(slider.sliderPosition(), 0.9, 0.02);
}

// The view's rule: each step zooms by 0.05, out unless the mean of its two scales is above 1.
TEST_F(Touch, APinchStepOfMeanBelowOneZoomsOutAndTwoFingersPan) {
    imageView().setZoom(2);
    const QPoint middle = onWindow(QPointF(h.stage->stageWidth(), h.stage->stageHeight()) / 2);
    const QPoint half(50, 50);
    fingers().press(0, middle - half).press(1, middle + half);
    fingers().move(0, middle - QPoint(55, 40)).move(1, middle + QPoint(55, 40)); // 1.1 across, 0.8 down
    EXPECT_NEAR(imageView().zoom(), 1.95, 1e-9);

    const QPointF scrolled = imageView().scrollPane()->scrollPosition();
    h.clock.advanceTicks(1);
    const QPoint along(-30, -20);
    fingers().move(0, middle - QPoint(55, 40) + along).move(1, middle + QPoint(55, 40) + along);
    h.clock.advanceTicks(1);
    fingers().release(0, middle - QPoint(55, 40) + along).release(1, middle + QPoint(55, 40) + along);
    EXPECT_NEAR(imageView().zoom(), 1.95, 1e-9);
    const QPointF panned = imageView().scrollPane()->scrollPosition() - scrolled;
    EXPECT_NEAR(panned.x(), 30 * window.devicePixelRatioF(), 1);
    EXPECT_NEAR(panned.y(), 20 * window.devicePixelRatioF(), 1);
}

// A long press of a finger is the same press the mouse gives: it compares with the photo as
// opened, and lifting the finger shows the edit again.
TEST_F(Touch, AFingerHeldStillOnThePhotoShowsTheOriginalUntilItLifts) {
    const raster::BitmapPtr original = h.model().currentBitmap();
    const raster::BitmapPtr edited = original->clone();
    edited->fill(0xFF204060);
    h.model().addBitmap(edited);
    const QPointF onPhoto = imageView().bitmap()->localToGlobal({400, 300});
    fingers().press(0, onWindow(onPhoto));
    h.clock.advance(450);
    EXPECT_TRUE(imageView().isComparing());
    EXPECT_EQ(imageView().shownBitmapData(), original);
    fingers().release(0, onWindow(onPhoto));
    EXPECT_FALSE(imageView().isComparing());
    EXPECT_EQ(imageView().shownBitmapData(), edited);
}

} // namespace
} // namespace workspace
