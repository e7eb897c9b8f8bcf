#include "../view/WorkspaceFixture.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/Clip.h"

namespace workspace {
namespace {

using lumeno::dialogs::AbstractToolDialog;
using lumeno::view::ToolRow;
using lumeno::view::ToolTable;
using lumeno::view::events::ToolsMenuEvent;

// A window smaller than some tools: 320 × 240, where the rotation dialog is taller than the
// window at the scale the window gives it.
class SmallWindow : public Workspace {
protected:
    SmallWindow() : Workspace(320, 240) {
        addPhoto(400, 300);
        showMenus();
    }

    std::shared_ptr<AbstractToolDialog> open(const char* id) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(600);
        return std::dynamic_pointer_cast<AbstractToolDialog>(mainView().currentTool());
    }
    bool inReach(const platform::display::Clip& handle) {
        const QPointF centre = centreOf(handle);
        const platform::display::DisplayObject* hit = h.stage->objectUnderPoint(centre);
        return centre.x() >= 0 && centre.y() >= 0 && centre.x() < 320 && centre.y() < 240 && hit &&
               (hit == &handle || handle.contains(*hit));
    }
};

// A dialog taller than the window was stood on the window's foot, its top with the move handle
// above the window, so it could not be dragged into view.
TEST_F(SmallWindow, EveryDialogOpensWithItsMoveHandleInReach) {
    for (const ToolRow& row : ToolTable::rows()) {
        if (row.host != ToolRow::Host::Dialog)
            continue;
        SCOPED_TRACE(row.id);
        std::shared_ptr<AbstractToolDialog> dialog = open(row.id);
        ASSERT_TRUE(dialog);
        EXPECT_GE(dialog->y(), 0);
        EXPECT_TRUE(inReach(*dialog->moveIcon()));
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

// A dialog could be dragged until its move handle left the window, and then never grabbed again.
class DraggedDialog : public Workspace {
protected:
    DraggedDialog() {
        addPhoto();
        showMenus();
    }

    std::shared_ptr<AbstractToolDialog> open(const char* id) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(600);
        return std::dynamic_pointer_cast<AbstractToolDialog>(mainView().currentTool());
    }
    // The whole handle inside the window, and its centre not covered.
    testing::AssertionResult handleInWindow(const AbstractToolDialog& dialog) {
        const platform::display::Clip& handle = *dialog.moveIcon();
        const QRectF box = handle.bounds(nullptr);
        const QRectF window(0, 0, h.stage->stageWidth(), h.stage->stageHeight());
        const platform::display::DisplayObject* hit = h.stage->objectUnderPoint(box.center());
        if (window.contains(box) && hit && (hit == &handle || handle.contains(*hit)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the handle lies at (" << box.x() << ", " << box.y() << ") " << box.width() << " x "
               << box.height() << " in a " << window.width() << " x " << window.height() << " window";
    }
};

TEST_F(DraggedDialog, KeepsItsMoveHandleInTheWindowWhereverItGoes) {
    const QPointF far[] = {{-3000, 0}, {3000, 0}, {0, -3000}, {0, 3000}, {-3000, -3000}, {3000, 3000}};
    for (const ToolRow& row : ToolTable::rows()) {
        if (row.host != ToolRow::Host::Dialog)
            continue;
        SCOPED_TRACE(row.id);
        std::shared_ptr<AbstractToolDialog> dialog = open(row.id);
        ASSERT_TRUE(dialog);
        for (const QPointF by : far) {
            const QPointF grip = centreOf(*dialog->moveIcon());
            drag(grip, grip + by);
            EXPECT_TRUE(handleInWindow(*dialog)) << "dragged by " << by.x() << ", " << by.y();
        }
        // Left at the far bottom right, then the window shrinks under it.
        h.stage->resize(500, 400);
        if (mainView().currentTool() == dialog) {
            EXPECT_TRUE(handleInWindow(*dialog)) << "after the resize";
        }
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
        // Reopened where it was left, in a window smaller than the one it was left in.
        h.stage->resize(1024, 768);
        const QPointF grip = centreOf(*open(row.id)->moveIcon());
        drag(grip, grip + QPointF(3000, 3000));
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
        h.stage->resize(400, 300);
        std::shared_ptr<AbstractToolDialog> reopened = open(row.id);
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(handleInWindow(*reopened)) << "reopened";
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
        h.stage->resize(1024, 768);
        h.clock.advance(700);
    }
}

} // namespace
} // namespace workspace
