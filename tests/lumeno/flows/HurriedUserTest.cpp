#include "../view/WorkspaceFixture.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/Clip.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::view::MainView;
using lumeno::view::events::ToolsMenuEvent;

// A user who does not wait for the application to finish its last move: taps and keys that come
// while a dialog slides in or a menu slides away.
class HurriedUser : public Workspace {
protected:
    HurriedUser() {
        addPhoto();
        showMenus();
    }

    void chooseTool(const char* id) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
    }
    std::shared_ptr<AbstractToolDialog> dialog() {
        return std::dynamic_pointer_cast<AbstractToolDialog>(mainView().currentTool());
    }
    bool onStage(QPointF point) {
        return point.x() >= 0 && point.y() >= 0 && point.x() < h.stage->stageWidth() &&
               point.y() < h.stage->stageHeight();
    }
};

// A dialog that slides in remembered where it was when it closed; the next one then opened
// there, half off screen with its move handle out of reach.
TEST_F(HurriedUser, ADialogClosedWhileSlidingInLeavesTheNextOneItsOwnPlace) {
    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"Escape", [this] { h.stage->pressKey(Qt::Key_Escape); }},
        {"another tool", [this] { chooseTool(ToolTypes::ADV_VIGNETTE); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        chooseTool(ToolTypes::COLOR);
        h.clock.advance(100);
        ASSERT_LT(dialog()->x(), 0) << "still sliding in";
        closing.close();
        h.clock.advance(700);
        chooseTool(ToolTypes::BRIGHTNESS);
        h.clock.advance(600);

        ASSERT_TRUE(dialog());
        EXPECT_DOUBLE_EQ(dialog()->x(), MainView::PADDING);
        EXPECT_TRUE(onStage(centreOf(*dialog()->moveIcon())));
        EXPECT_FALSE(mainView().previousToolPoint());
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

} // namespace
} // namespace workspace
