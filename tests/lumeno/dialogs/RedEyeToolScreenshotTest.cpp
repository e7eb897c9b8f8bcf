#include "../view/WorkspaceFixture.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::view::events::ToolsMenuEvent;

// Each brush tool over a photo with a few marks of different brushes, for a person to look at.
class BrushToolScreenshots : public Workspace {};

TEST_F(BrushToolScreenshots, ShowEachBrushToolWithMarksOverAPhoto) {
    const QString folder = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/screenshots/");
    ASSERT_TRUE(QDir().mkpath(folder));
    addPhoto();
    showMenus();
    const std::pair<const char*, const char*> tools[] = {{ToolTypes::RED_EYE, "red-eye-dialog"},
                                                         {ToolTypes::BLEMISH, "blemish-dialog"}};
    for (const auto& [id, file] : tools) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(1100);
        auto dialog = std::dynamic_pointer_cast<lumeno::dialogs::RedEyeToolDialog>(mainView().currentTool());
        ASSERT_TRUE(dialog) << id;
        const std::shared_ptr<platform::display::BitmapView> shown = imageView().bitmap();
        for (int brush : {1, 3, 5}) {
            tap(*dialog->brush(brush));
            tap(shown->localToGlobal({450.0 + 60 * brush, 150}));
        }
        const QImage shot = platform::host::OffscreenRenderer::render(*h.stage);
        EXPECT_TRUE(shot.save(folder + file + ".png")) << file;
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

} // namespace
} // namespace workspace
