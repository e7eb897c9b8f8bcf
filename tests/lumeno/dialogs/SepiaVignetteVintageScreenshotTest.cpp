#include "../view/WorkspaceFixture.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::view::events::ToolsMenuEvent;

// Each tone dialog over a photo with its default tone, for a person to look at.
class ToneDialogScreenshots : public Workspace {};

TEST_F(ToneDialogScreenshots, ShowEachDialogOverAPhoto) {
    const QString folder = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/screenshots/");
    ASSERT_TRUE(QDir().mkpath(folder));
    addPhoto();
    showMenus();
    const std::pair<const char*, const char*> tools[] = {{ToolTypes::ADV_SEPIA, "sepia-dialog"},
                                                         {ToolTypes::ADV_VIGNETTE, "vignette-dialog"},
                                                         {ToolTypes::VINTAGE, "vintage-dialog"}};
    for (const auto& [id, file] : tools) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(700);
        auto dialog =
            std::dynamic_pointer_cast<lumeno::dialogs::AbstractToolDialog>(mainView().currentTool());
        ASSERT_TRUE(dialog) << id;
        const QImage shot = platform::host::OffscreenRenderer::render(*h.stage);
        EXPECT_TRUE(shot.save(folder + file + ".png")) << file;
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

} // namespace
} // namespace workspace
