/*
 * Runs the effects panel inside the whole application: opened from the tools menu, used by taps,
 * and closed by Apply, Discard or Escape. The tests follow a picture from the photo through the
 * panel's working copy to the model's history and the image view. Animations and row changes
 * depend on the fixture's clock, so the helpers advance it after their taps.
 */
#include "../view/WorkspaceFixture.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "picture/tools/Effects.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "support/Screenshot.h"

#include <string>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::panels::EffectsPanel;
using lumeno::view::MainView;

// The application with a photo open; the effects panel opened from its button in the tools menu.
class EffectsPanelFlow : public Workspace {
protected:
    // Keeps the photo's pointer, so later checks can tell whether the view is back on the same
    // object. The menus must be showing before openPanel can tap the effects button.
    EffectsPanelFlow() {
        photo = addPhoto();
        showMenus();
    }

    std::shared_ptr<EffectsPanel> openPanel() {
        tap(*toolsMenu().button(ToolTypes::EFFECTS));
        // Lets the panel finish sliding in before its position is read or its parts are tapped.
        h.clock.advance(600);
        // Gives null when no tool opened or another one did, which is why callers assert the
        // result first.
        return std::dynamic_pointer_cast<EffectsPanel>(mainView().currentTool());
    }
    void tapRow(EffectsPanel& panel, const std::string& label) {
        // Scrolls the row to the top of the pane first; the centre of a row outside the visible
        // part could not be tapped.
        panel.scrollPane()->setScrollPosition({0, panel.row(label)->y()});
        tap(panel.row(label)->bounds(nullptr).center());
        h.clock.advanceTicks(1);
    }
    void tapButton(const EffectsPanel& panel, const QString& label) {
        tap(*panel.buttonContainer()->button(label));
    }

    raster::BitmapPtr photo;
};

TEST_F(EffectsPanelFlow, SlidesInAtTheRightEdgeAndAppliesItsEffectsAsOneUndoableStep) {
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    // The panel's width is scaled with the view, so its left edge is the stage width less the
    // scaled width.
    EXPECT_DOUBLE_EQ(panel->x(), h.stage->stageWidth() - MainView::PANEL_WIDTH * MainView::viewScale);
    EXPECT_DOUBLE_EQ(panel->height(), mainView().viewHeight());
    EXPECT_FALSE(mainView().menusVisible());

    tapRow(*panel, "Negative");
    const raster::BitmapPtr shown = imageView().bitmap()->bitmapData();
    EXPECT_EQ(shown, panel->workingData());
    // Computes the expected picture from the photo without going through the panel.
    raster::BitmapPtr expected = photo->clone();
    tools::Effects::recompute(*expected, *photo, {"Negative"});
    EXPECT_TRUE(samePixels(*shown, *expected));

    tapButton(*panel, "Apply");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(clickAnimations(*h.stage), 0) << "the panel's buttons show no click feedback";
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    // Apply puts the previewed object itself into the history, not a copy of it.
    EXPECT_EQ(h.model().currentBitmap(), shown);
    EXPECT_TRUE(samePixels(*photo, *landscape(800, 600))) << "the photo itself stays untouched";

    // The menus were hidden while the panel was open, so time passes before the undo button is
    // tapped.
    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    EXPECT_EQ(imageView().bitmapData(), photo);
}

TEST_F(EffectsPanelFlow, DiscardAndEscapeLeaveTheHistoryAsItWas) {
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    tapRow(*panel, "Emboss");
    tapButton(*panel, "Discard");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(imageView().bitmap()->bitmapData(), photo);

    // Lets the first panel's closing run out before the same menu button is used again.
    h.clock.advance(700);
    panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->row("Emboss")->isChecked()) << "a new panel opens with nothing on";
    tapRow(*panel, "Sepia");
    h.stage->pressKey(Qt::Key_Escape);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    // Still the single entry for the photo: neither way of leaving added a step.
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(imageView().bitmap()->bitmapData(), photo);
}

// The panel with two effects on, for a person to look at; it must draw within its frame.
using EffectsPanelScreenshots = EffectsPanelFlow;

// The alias gives this test a suite name of its own, so screenshots can be selected or left out by
// a test filter while sharing the fixture.
TEST_F(EffectsPanelScreenshots, OverAPhotoWithTwoEffectsOn) {
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    tapRow(*panel, "Vignette");
    tapRow(*panel, "B & W");
    // The taps left the list scrolled to the last row used; the picture should show it from its
    // start.
    panel->scrollPane()->scrollToStart();
    h.clock.advanceTicks(1);
    EXPECT_TRUE(screenshot::save(*h.stage, "effects-panel"));
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *panel, panel->bg()->bounds(nullptr)));
}

} // namespace
} // namespace workspace
