/*
 * Drives the brush tools inside the running application, from the tools menu button to the picture
 * kept in the model. The fixture adds a photo with two red squares, and the tests place marks on
 * it by tapping photo pixels. Marks live in the image view while a tool is open, so a test takes
 * them from there before Apply and works out the expected picture with the same picture tool.
 * Closing a tool, by Apply or by a resize of the stage, must bring the view back to normal mode.
 */
#include "../view/WorkspaceFixture.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "picture/tools/BlemishRemoval.h"
#include "picture/tools/RedEyeCorrection.h"
#include "platform/display/BitmapView.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::BlemishToolDialog;
using lumeno::dialogs::RedEyeToolDialog;
using lumeno::view::ImageView;

constexpr std::uint32_t RED_EYE = 0xFFD02020;

// The application with a photo holding two red eyes in its sky, its menus in; the brush tools
// open from their buttons in the tools menu.
class BrushToolFlow : public Workspace {
protected:
    BrushToolFlow() {
        // The squares cover x 580 to 591 and 640 to 651, so taps at (586, 106) and (646, 106) land
        // inside them. The 48 pixels between them let one be marked while the other stays red.
        photo->fillRect({580, 100, 12, 12}, RED_EYE);
        photo->fillRect({640, 100, 12, 12}, RED_EYE);
        h.model().addBitmap(photo);
        showMenus();
    }

    // Gives null when the open tool is not a Dialog, so callers assert the result before using it.
    template <class Dialog> std::shared_ptr<Dialog> openTool(const char* id) {
        tap(*toolsMenu().button(id));
        h.clock.advance(600);
        return std::dynamic_pointer_cast<Dialog>(mainView().currentTool());
    }
    // A tap on the photo's pixel (px, py), wherever the view shows it.
    void tapPhoto(double px, double py) { tap(imageView().bitmap()->localToGlobal({px + 0.5, py + 0.5})); }
    void tapButton(const RedEyeToolDialog& dialog, const QString& label) {
        tap(*dialog.buttonContainer()->button(label));
    }

    // The model gets this same object as its first history entry, which lets the tests tell by
    // pointer whether the source is shown again.
    raster::BitmapPtr photo = landscape(800, 600);
};

TEST_F(BrushToolFlow, RedEyeRemovalIsAnUndoableStepThatLeavesUnmarkedEyesRed) {
    auto dialog = openTool<RedEyeToolDialog>(ToolTypes::RED_EYE);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page redEye");
    EXPECT_EQ(imageView().mode(), ImageView::CIRCLE_MODE);
    EXPECT_DOUBLE_EQ(dialog->scaleX(), lumeno::view::MainView::viewScale);
    EXPECT_EQ(imageView().brushSize(), dialog->brushSize());

    tap(*dialog->brush(5));
    tapPhoto(586, 106);
    EXPECT_TRUE(dialog->undoButton()->isEnabled());
    // Fetched before Apply closes the tool, as the expected correction below is computed from it.
    const raster::BitmapPtr mask = imageView().redEyeData();
    tapButton(*dialog, "Apply");

    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
    EXPECT_EQ(clickAnimations(*h.stage), 1) << "shown after the dialog left the screen";
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    const raster::BitmapData& applied = *h.model().currentBitmap();
    EXPECT_TRUE(samePixels(applied, *tools::RedEyeCorrection::correct(*photo, *mask)));
    EXPECT_NE(applied.getPixel(586, 106), RED_EYE);
    EXPECT_EQ(applied.getPixel(646, 106), RED_EYE);
    EXPECT_EQ(photo->getPixel(586, 106), RED_EYE) << "the history's first photo is untouched";

    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    EXPECT_EQ(imageView().bitmapData(), photo);
}

TEST_F(BrushToolFlow, BlemishRemoverPatchesEveryMarkOfThePhoto) {
    auto dialog = openTool<BlemishToolDialog>(ToolTypes::BLEMISH);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page blemish");
    tapPhoto(586, 106);
    tapPhoto(646, 106);
    tapPhoto(700, 106);
    // Three marks less the one undone leave two, and both red squares stay marked.
    tap(*dialog->undoButton());
    const std::vector<utils::CircleMark> marks = imageView().circleList();
    ASSERT_EQ(marks.size(), 2u);
    tapButton(*dialog, "Apply");

    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    // The removal works in place, so it runs on a clone and the photo in the history keeps its
    // pixels.
    const raster::BitmapPtr expected = photo->clone();
    tools::BlemishRemoval::apply(*expected, marks);
    EXPECT_TRUE(samePixels(*h.model().currentBitmap(), *expected));
    EXPECT_NE(h.model().currentBitmap()->getPixel(586, 106), RED_EYE);
    EXPECT_EQ(imageView().bitmapData(), h.model().currentBitmap());
}

// The parameter is the tool's id. Both tools can be opened as a RedEyeToolDialog because the
// blemish dialog derives from it.
class BrushToolResize : public BrushToolFlow, public testing::WithParamInterface<const char*> {};

TEST_P(BrushToolResize, ClosesTheToolWithoutAnOutcomeAndEndsCircleMode) {
    auto dialog = openTool<RedEyeToolDialog>(GetParam());
    ASSERT_TRUE(dialog);
    tapPhoto(586, 106);
    h.stage->resize(900, 700);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
    // The single entry is the photo itself: the mark placed before the resize was not applied.
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(imageView().bitmapData(), photo);
    tapPhoto(646, 106);
    EXPECT_EQ(imageView().circleList().size(), 1u) << "taps no longer place marks";
}

INSTANTIATE_TEST_SUITE_P(BothTools, BrushToolResize, testing::Values(ToolTypes::RED_EYE, ToolTypes::BLEMISH));

} // namespace
} // namespace workspace
