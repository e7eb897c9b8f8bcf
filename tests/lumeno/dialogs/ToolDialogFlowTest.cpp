/*
 * Drives the tool dialogs inside the whole application, with real taps, drags and keys and a clock
 * that only the tests advance. A tool is opened from the menu, previews on the photo when its
 * timer ticks, and then either adds a bitmap to the history or leaves it as it was. Besides that
 * path, the tests cover changes made just before Apply, keys and presses that must not get
 * through, window resizes and the remembered position. Many checks compare bitmap pointers,
 * because the history and the view should hold the same object and not a copy.
 */
#include "../view/WorkspaceFixture.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/ChannelsDialog.h"
#include "lumeno/dialogs/ColorDialog.h"
#include "lumeno/dialogs/SharpnessDialog.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Clip.h"
#include "platform/events/MouseEvent.h"

namespace workspace {
namespace {

using dialogs::DialogManager;
using lumeno::data::ToolTypes;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::dialogs::BrightnessDialog;
using lumeno::dialogs::ChannelsDialog;
using lumeno::dialogs::SharpnessDialog;
using lumeno::view::MainView;
using lumeno::view::events::ToolsMenuEvent;

// The application with a photo open and its menus in; tools open as a user opens them.
class ToolDialogFlow : public Workspace {
protected:
    ToolDialogFlow() {
        photo = addPhoto();
        showMenus();
    }

    // Taps the tool's button when the menu has one; otherwise sends the menu's own change event,
    // so tools without a button can be opened too. The 600 lets the dialog slide in. Returns null
    // when the current tool is of another type.
    template <class Dialog> std::shared_ptr<Dialog> openTool(const char* id) {
        if (auto button = toolsMenu().button(id))
            tap(*button);
        else
            toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(600);
        return std::dynamic_pointer_cast<Dialog>(mainView().currentTool());
    }

    // A real drag along the slider's track, one frame apart as the slider reads the pointer.
    void slide(const lumeno::components::Slider& slider, double position) {
        // Taken anew for each drag, since the dialog may have moved or been resized. Position 0 is
        // the track's left edge, 1 its right edge.
        const QRectF track = slider.track()->bounds(nullptr);
        drag(track.center(), {track.left() + position * track.width(), track.center().y()});
    }
    void tapButton(const AbstractToolDialog& dialog, const QString& label) {
        tap(*dialog.buttonContainer()->button(label));
    }
    const raster::BitmapPtr& shown() { return imageView().bitmap()->bitmapData(); }

    // The bitmap the tools open on; tests compare its address to tell the source from a preview.
    raster::BitmapPtr photo;
};

TEST_F(ToolDialogFlow, BrightnessPreviewsOnThePhotoAndItsApplyIsAnUndoableStep) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page brightness");
    EXPECT_DOUBLE_EQ(dialog->x(), MainView::PADDING);
    EXPECT_DOUBLE_EQ(dialog->scaleX(), MainView::viewScale);
    EXPECT_FALSE(mainView().menusVisible());

    slide(*dialog->brightnessSlider(), 0.9);
    EXPECT_TRUE(samePixels(*shown(), *photo)) << "no preview before the timer";
    // Takes the clock past the 150 timer interval, so the dragged value is rendered.
    h.clock.advance(160);
    EXPECT_EQ(shown(), dialog->workingData());
    EXPECT_FALSE(samePixels(*shown(), *photo));
    // Keeps the bitmap alive after Apply has closed the dialog, so the history entry can be
    // compared with it.
    const raster::BitmapPtr preview = dialog->workingData();

    tapButton(*dialog, "Apply");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(clickAnimations(*h.stage), 1);
    // Entry 0 is the photo and entry 1 the applied preview. Asserted, because the next line
    // indexes entry 1.
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    EXPECT_EQ(h.model().bitmapHistory()[1], preview);
    EXPECT_EQ(h.model().currentBitmap(), preview);
    EXPECT_TRUE(mainView().menusVisible());

    // Time for the menus to come back before the undo button is tapped.
    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_EQ(imageView().bitmapData(), photo);
}

TEST_F(ToolDialogFlow, AChangeAppliedWithinOneIntervalKeepsThePreviousPreview) {
    auto dialog = openTool<lumeno::dialogs::ColorDialog>(ToolTypes::COLOR);
    ASSERT_TRUE(dialog);
    slide(*dialog->saturationSlider(), 0);
    h.clock.advance(160);
    // Copies the pixels out, because a later preview could overwrite the working bitmap in place.
    const std::vector<std::uint32_t> grey(dialog->workingData()->pixels(),
                                          dialog->workingData()->pixels() +
                                              dialog->workingData()->pixelCount());
    slide(*dialog->saturationSlider(), 1);
    // Follows the drag with no clock advance of its own, so full saturation is never rendered and
    // the grey preview is what gets applied.
    tapButton(*dialog, "Apply");
    const raster::BitmapData& applied = *h.model().currentBitmap();
    EXPECT_TRUE(std::equal(grey.begin(), grey.end(), applied.pixels()));
}

// Here Apply renders the pending slider value itself, unlike the colour dialog, which hands over
// its last preview.
TEST_F(ToolDialogFlow, BlurSharpenCatchesUpWithTheSliderBeforeApplying) {
    auto dialog = openTool<SharpnessDialog>(ToolTypes::SHARPNESS_BLUR);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page Sharpness / Blur");
    slide(*dialog->sharpnessSlider(), 0);
    tapButton(*dialog, "Apply");
    // Index 1 is the entry just added after the photo, so the bitmap read next is the applied one.
    ASSERT_EQ(h.model().historyIndex(), 1);
    EXPECT_FALSE(samePixels(*h.model().currentBitmap(), *photo))
        << "blurred though no tick ran since the drag";
}

TEST_F(ToolDialogFlow, ColorChannelsAppliesItsGridAsAnOpaquePhoto) {
    auto dialog = openTool<ChannelsDialog>(ToolTypes::CHANNELS);
    ASSERT_TRUE(dialog);
    // The first tap switches red's own share off and the second switches alpha's share on, leaving
    // red fed by alpha alone. The photo is opaque, so red becomes 0xFF in every pixel.
    tap(*dialog->toggle(0));
    tap(*dialog->toggle(3));
    EXPECT_EQ(dialog->toggle(3)->currentFrame(), 2);
    tapButton(*dialog, "Apply");
    const raster::BitmapData& applied = *h.model().currentBitmap();
    // Samples one pixel in 997 instead of all: about 480 of an 800 by 600 photo. The step is no
    // divisor of the row length, so the samples fall in changing columns.
    for (std::size_t i = 0; i < applied.pixelCount(); i += 997) {
        EXPECT_EQ(applied.pixels()[i] >> 16, 0xFFFFu) << "red from alpha alone, alpha kept";
        // The low 16 bits are green and blue, which the two toggles must leave alone.
        EXPECT_EQ(applied.pixels()[i] & 0xFFFF, photo->pixels()[i] & 0xFFFF);
    }
}

TEST_F(ToolDialogFlow, DiscardShowsTheVerySourceAgainAndKeepsTheHistory) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    slide(*dialog->contrastSlider(), 1);
    h.clock.advance(160);
    tapButton(*dialog, "Discard");
    // The same bitmap object again, not the working bitmap with its tone undone.
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_FALSE(h.model().currentTool());
}

TEST_F(ToolDialogFlow, EnterAndEscapeCloseTheToolLikeItsButtons) {
    openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    h.stage->pressKey(Qt::Key_Escape);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);

    // Lets the menus return after the first tool closes, so that the next tool's button can be
    // tapped.
    h.clock.advance(700);
    openTool<ChannelsDialog>(ToolTypes::CHANNELS);
    h.stage->pressKey(Qt::Key_Return);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    // Return applies even though no toggle was touched, so the history still gains an entry.
    EXPECT_EQ(h.model().bitmapHistory().size(), 2u);
}

TEST_F(ToolDialogFlow, KeysLeaveTheToolAloneWhileAMessageCoversIt) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    // The message is not closed before the keys are pressed, so it covers the tool for both of
    // them.
    DialogManager::showDialog<lumeno::dialogs::SimpleDialog>();
    h.stage->pressKey(Qt::Key_Escape);
    h.stage->pressKey(Qt::Key_Return);
    EXPECT_EQ(mainView().currentTool(), dialog);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
}

TEST_F(ToolDialogFlow, APressOnTheDialogNeverReachesTheViewsBeneath) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    // Counts for two listeners, the main view and the stage, so one press that gets through adds
    // 2.
    int presses = 0;
    mainView().addEventListener(platform::events::MouseEvent::MOUSE_DOWN,
                                [&](platform::events::Event&) { ++presses; });
    h.stage->addEventListener(platform::events::MouseEvent::MOUSE_DOWN,
                              [&](platform::events::Event&) { ++presses; });
    tap(*dialog->bg());
    tap(*dialog->titleText());
    EXPECT_EQ(presses, 0);
    // Close to the right edge at half height, beside the dialog. This shows that the listeners
    // work and that the 0 above was not for want of them.
    tap(QPointF(h.stage->stageWidth() - 5, h.stage->stageHeight() / 2.0));
    EXPECT_EQ(presses, 2) << "a press on the photo still reaches them";
}

TEST_F(ToolDialogFlow, ADialogStaysOpenAndInReachThroughAResize) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    h.stage->resize(640, 400);
    ASSERT_EQ(mainView().currentTool(), dialog);
    EXPECT_EQ(shown(), dialog->workingData());
    // The lowest y allowed after the resize: the window's new height less the dialog's height,
    // plus the padding.
    EXPECT_LE(dialog->y(), 400 - dialog->height() + MainView::PADDING);

    // Measures the track at its new place, which proves that the slider and the buttons can still
    // be reached.
    slide(*dialog->brightnessSlider(), 1);
    h.clock.advance(160);
    tapButton(*dialog, "Apply");
    EXPECT_EQ(h.model().bitmapHistory().size(), 2u);
}

// A window that shrinks below the dialog's width while it slides in: the slide ends where the
// new window keeps the move handle on screen, not where the old one would have.
TEST_F(ToolDialogFlow, AResizeDuringTheSlideInLandsTheHandleInTheNewWindow) {
    // Starts wide and taps the button directly instead of using openTool, whose wait of 600 would
    // let the slide finish. The shrink comes 100 into the slide, and the last 600 lets it end.
    h.stage->resize(1600, 1000);
    tap(*toolsMenu().button(ToolTypes::BRIGHTNESS));
    h.clock.advance(100);
    h.stage->resize(320, 240);
    h.clock.advance(600);
    auto dialog = std::dynamic_pointer_cast<BrightnessDialog>(mainView().currentTool());
    ASSERT_TRUE(dialog);
    // The centre of the handle has to lie within 320 by 240, or the user could no longer drag the
    // dialog back.
    const QPointF grip = centreOf(*dialog->moveIcon());
    EXPECT_GE(grip.x(), 0);
    EXPECT_LT(grip.x(), 320);
    EXPECT_GE(grip.y(), 0);
    EXPECT_LT(grip.y(), 240);
}

TEST_F(ToolDialogFlow, ADraggedDialogOpensNextTimeWhereItWasLeft) {
    auto dialog = openTool<BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    const QPointF grip = centreOf(*dialog->moveIcon());
    // The position before the drag; the dialog must follow the pointer by exactly the same offset,
    // 200 right and 300 up.
    const QPointF start = dialog->position();
    h.stage->movePointer(grip);
    h.stage->pressPointer(grip);
    // The handle shows frame 2 while it is held and frame 1 again after the release.
    EXPECT_EQ(dialog->moveIcon()->currentFrame(), 2);
    h.stage->movePointer(grip + QPointF(200, -300));
    h.stage->releasePointer(grip + QPointF(200, -300));
    EXPECT_EQ(dialog->moveIcon()->currentFrame(), 1);
    EXPECT_EQ(dialog->position(), start + QPointF(200, -300));
    h.stage->movePointer(grip + QPointF(260, -300));
    EXPECT_EQ(dialog->position(), start + QPointF(200, -300)) << "the drag ended with the release";

    tapButton(*dialog, "Discard");
    h.clock.advance(700);
    // A different tool on purpose: the place is remembered for tool dialogs in common, not for
    // each one.
    auto next = openTool<lumeno::dialogs::ColorDialog>(ToolTypes::COLOR);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->position(), start + QPointF(200, -300));
}

} // namespace
} // namespace workspace
