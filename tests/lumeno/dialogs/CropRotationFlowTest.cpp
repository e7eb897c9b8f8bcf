/*
 * Runs the crop and rotation tools inside the whole application, from the tap in the tools menu to
 * the tap on undo. Each test opens a tool by its button, works it with pointer input, and then
 * compares what the image view shows with the model's bitmap history. Apply must add one history
 * step and close the tool, while a window resize must close it and add nothing. Pictures are often
 * compared by pointer, so an equal copy does not pass for the original.
 */
#include "../view/WorkspaceFixture.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/view/CropLayer.h"
#include "picture/utils/ImageProcessing.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Shape.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::dialogs::CropToolDialog;
using lumeno::dialogs::RotationDialog;
using lumeno::view::CropLayer;
using lumeno::view::ImageView;

// The application with an 800 × 600 photo open in a 1024 × 768 window (shown at 1.28 over the
// whole window) and its menus in; the tools open from their buttons in the tools menu.
class CropRotationFlow : public Workspace {
protected:
    CropRotationFlow() {
        photo = addPhoto();
        showMenus();
    }

    // The cast gives null both when no tool has opened and when the open one is of another type,
    // so callers assert the result before using it.
    template <class Dialog> std::shared_ptr<Dialog> openTool(const char* id) {
        tap(*toolsMenu().button(id));
        h.clock.advance(600);
        return std::dynamic_pointer_cast<Dialog>(mainView().currentTool());
    }
    void tapButton(const AbstractToolDialog& dialog, const QString& label) {
        tap(*dialog.buttonContainer()->button(label));
    }
    // Bitmap size times display scale: 800 × 600 at 1.28 gives 1024 × 768.
    QSizeF shownSize() {
        const platform::display::BitmapView& shown = *imageView().bitmap();
        return {shown.bitmapData()->width() * shown.scaleX(), shown.bitmapData()->height() * shown.scaleY()};
    }

    raster::BitmapPtr photo;
};

TEST_F(CropRotationFlow, ACropOfTheDraggedWindowIsAnUndoableStep) {
    auto dialog = openTool<CropToolDialog>(ToolTypes::CROP);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page crop");
    ASSERT_EQ(imageView().mode(), ImageView::CROP_MODE);
    // Kept to prove that the drag moved the window; otherwise the pixel checks below could pass on
    // the starting window alone.
    const raster::Rect started = imageView().cropBounds();

    const QPointF corner = imageView().cropLayer()->handle(CropLayer::TopLeft);
    // 20 and 10 stage units are about 15.6 and 7.8 photo pixels at 1.28, enough to change bounds
    // held in whole pixels.
    drag(corner, corner + QPointF(20, 10));
    const raster::Rect bounds = imageView().cropBounds();
    ASSERT_NE(bounds, started);

    tapButton(*dialog, "Apply");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
    EXPECT_EQ(clickAnimations(*h.stage), 1) << "feedback after the host took the dialog away";
    // The opened photo and the crop are the two entries.
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    const raster::BitmapData& cropped = *h.model().currentBitmap();
    // The sizes are asserted first, so the loop below cannot read outside the window that was
    // cropped.
    ASSERT_EQ(cropped.width(), bounds.width);
    ASSERT_EQ(cropped.height(), bounds.height);
    // One flag gathers every comparison, so a wrong offset reports a single failure and not one
    // for each pixel.
    bool copied = true;
    for (int y = 0; y < cropped.height(); ++y)
        for (int x = 0; x < cropped.width(); ++x)
            copied = copied && cropped.getPixel(x, y) == photo->getPixel(x + bounds.x, y + bounds.y);
    EXPECT_TRUE(copied);
    EXPECT_EQ(imageView().bitmapData(), h.model().currentBitmap());

    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    // Undo must bring back the same bitmap object, not a picture that merely looks alike.
    EXPECT_EQ(imageView().bitmapData(), photo);
}

// The dialog rests over the bottom-left corner of the photo: the window's bottom edge starts
// above it, the other edges at the usual inset, so every handle can be grabbed.
TEST_F(CropRotationFlow, TheCropWindowStartsWithEveryHandleClearOfTheDialog) {
    auto dialog = openTool<CropToolDialog>(ToolTypes::CROP);
    ASSERT_TRUE(dialog);
    const CropLayer& layer = *imageView().cropLayer();
    const QRectF covered = dialog->bounds(nullptr);
    for (auto corner :
         {CropLayer::TopLeft, CropLayer::TopRight, CropLayer::BottomLeft, CropLayer::BottomRight})
        EXPECT_FALSE(layer.handleShape(corner)->bounds(nullptr).intersects(covered)) << corner;
    const raster::Rect bounds = imageView().cropBounds();
    // 35 / 1.28 is 27.34, cut to 27. The width follows in the same way: (1024 - 2 × 35) / 1.28 is
    // 745.3, cut to 745.
    EXPECT_EQ(bounds.x, 27) << "inset 35 units at 1.28";
    EXPECT_EQ(bounds.y, 27);
    EXPECT_EQ(bounds.width, 745);
    EXPECT_LT(bounds.y + bounds.height, 600 - 27) << "the bottom edge moved up";
    EXPECT_GT(bounds.height, 300) << "only as far as the dialog";
}

TEST_F(CropRotationFlow, ATurnedPhotoIsAnUndoableStepShownWhole) {
    auto dialog = openTool<RotationDialog>(ToolTypes::ROTATE);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(reports().back(), "page rotate");
    tap(*dialog->rotateRightButton());
    // The turned photo is 600 × 800, so height now limits the fit: 768 / 800 is 0.96, and 600 ×
    // 0.96 is 576.
    EXPECT_EQ(shownSize(), QSizeF(576, 768));

    tapButton(*dialog, "Apply");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    // One animation comes from the turn button and one from Apply.
    EXPECT_EQ(clickAnimations(*h.stage), 2);
    ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
    EXPECT_TRUE(samePixels(*h.model().currentBitmap(), *utils::ImageProcessing::rotateBy90(1, *photo)));
    EXPECT_EQ(imageView().bitmapData(), h.model().currentBitmap());

    h.clock.advance(700);
    tap(*saveMenu().undoButton());
    EXPECT_EQ(imageView().bitmapData(), photo);
    EXPECT_EQ(shownSize(), QSizeF(1024, 768));
}

// A new window size invalidates the crop window and the fitted turns: the tool closes as if it
// had never opened.
TEST_F(CropRotationFlow, AResizeClosesCropAndRotationLeavingThePhotoAsItWas) {
    for (const char* id : {ToolTypes::CROP, ToolTypes::ROTATE}) {
        SCOPED_TRACE(id);
        // The previous pass left the window at 900 × 700, so each pass starts again from the full
        // size.
        h.stage->resize(1024, 768);
        h.clock.advance(700);
        auto dialog = openTool<AbstractToolDialog>(id);
        ASSERT_TRUE(dialog);
        // Only rotation gets a pending change here, so the resize has a turn to throw away; for
        // crop the cast is null.
        if (auto rotation = std::dynamic_pointer_cast<RotationDialog>(dialog))
            tap(*rotation->rotateLeftButton());
        h.stage->resize(900, 700);
        EXPECT_EQ(mainView().currentTool(), nullptr);
        EXPECT_FALSE(h.model().currentTool());
        EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
        // Only the opened photo is in the history, so closing did not count as applying.
        EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
        EXPECT_EQ(imageView().bitmapData(), photo);
    }
}

} // namespace
} // namespace workspace
