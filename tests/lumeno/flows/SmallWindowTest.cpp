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

} // namespace
} // namespace workspace
