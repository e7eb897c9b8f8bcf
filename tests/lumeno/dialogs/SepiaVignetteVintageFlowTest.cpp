/*
 * Runs the same three cases through the whole application, from the tools menu to the bitmap
 * history. Each test opens a dialog by tapping its row in the advanced effects list, then leaves
 * it by Apply or by the Escape key. Previews are compared with the library's result, while the
 * history is checked by bitmap identity. All waiting is done by advancing the harness clock, so
 * the order of taps and advances is part of each test.
 */
#include "../view/WorkspaceFixture.h"
#include "SepiaVignetteVintageCases.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/panels/DropdownPanel.h"
#include "lumeno/renderers/SimpleRenderer.h"
#include "platform/display/BitmapView.h"

namespace workspace {
namespace {

using lumeno::dialogs::AbstractToolDialog;
using lumeno::view::MainView;
using tone_dialogs::Parameters;
using tone_dialogs::ToneDialogCase;

// The application with a photo open; each tone dialog is opened from the advanced tools list.
class ToneDialogFlow : public Workspace, public testing::WithParamInterface<ToneDialogCase> {
protected:
    ToneDialogFlow() {
        photo = addPhoto();
        showMenus();
    }

    // Opens the list, taps the row whose label equals the id, and returns the tool that is then
    // current. Gives null when the list did not open, no row matches or the tool is no tool
    // dialog, so callers assert the result first.
    std::shared_ptr<AbstractToolDialog> openFromDropdown(const std::string& id) {
        tap(*toolsMenu().button(lumeno::data::ToolTypes::ADV_EFFECTS));
        h.clock.advance(700);
        if (!toolsMenu().dropdown())
            return nullptr;
        // The tap closes the list, so the row is found first.
        std::shared_ptr<lumeno::renderers::SimpleRenderer> chosen;
        for (const auto& row : toolsMenu().dropdown()->rows()) {
            if (row->label() == id)
                chosen = row;
        }
        if (!chosen)
            return nullptr;
        tap(*chosen);
        h.clock.advance(600);
        return std::dynamic_pointer_cast<AbstractToolDialog>(mainView().currentTool());
    }
    void slide(const lumeno::components::Slider& slider, double position) {
        // Measured through bounds rather than the track's own width, because the dialog is scaled
        // by the view. With a left edge at 100 and a width of 270, position 0.9 is at x 343.
        const QRectF track = slider.track()->bounds(nullptr);
        drag(track.center(), {track.left() + position * track.width(), track.center().y()});
    }
    const raster::BitmapPtr& shown() { return imageView().bitmap()->bitmapData(); }

    raster::BitmapPtr photo;
};

TEST_P(ToneDialogFlow, PreviewsOnThePhotoAndItsApplyIsAnUndoableStep) {
    const ToneDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = openFromDropdown(c.toolId);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), std::string("page ") + c.toolId);
    EXPECT_EQ(c.parameters(*dialog), c.defaults) << "the tool of its own id";
    EXPECT_DOUBLE_EQ(dialog->scaleX(), MainView::viewScale);
    EXPECT_FALSE(mainView().menusVisible());
    EXPECT_EQ(shown(), dialog->workingData());
    // No further wait is needed: the 600 spent in openFromDropdown is longer than the 150 timer
    // interval, so delayed first previews have run too.
    EXPECT_TRUE(samePixels(*shown(), *c.expected(*photo, c.defaults)));

    Parameters changed = c.defaults;
    // Only the last value moves, so sepia goes to {0.3, 0.35, 0.9}.
    changed.back() = 0.9;
    slide(*c.sliders(*dialog).back(), 0.9);
    h.clock.advance(160);
    ASSERT_EQ(c.parameters(*dialog), changed);
    // Holds the bitmap beyond the dialog's closing, to check below that this very object enters
    // the history.
    const raster::BitmapPtr preview = dialog->workingData();
    EXPECT_TRUE(samePixels(*preview, *c.expected(*photo, changed)));

    tap(*dialog->buttonContainer()->button("Apply"));
    EXPECT_EQ(mainView().currentTool(), nullptr);
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    EXPECT_EQ(h.model().currentBitmap(), preview);
    EXPECT_TRUE(samePixels(*photo, *landscape(800, 600))) << "the photo it was opened on stays untouched";

    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    // Undo must return to the original bitmap object, both in the model and on screen.
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_EQ(imageView().bitmapData(), photo);
}

TEST_P(ToneDialogFlow, DiscardLeavesTheHistoryAlone) {
    std::shared_ptr<AbstractToolDialog> dialog = openFromDropdown(GetParam().toolId);
    ASSERT_TRUE(dialog);
    // Escape stands for Discard: the tool closes, the source is shown again and the history keeps
    // its single entry.
    h.stage->pressKey(Qt::Key_Escape);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(shown(), photo);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToneDialogFlow, testing::ValuesIn(tone_dialogs::toneDialogCases()),
                         tone_dialogs::caseName);

} // namespace
} // namespace workspace
