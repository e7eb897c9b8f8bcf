#include "../view/WorkspaceFixture.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "support/Screenshot.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;

// The crop tool over a photo, and the rotation tool after a quarter turn, for a person to look at;
// each dialog must draw within its frame.
class CropRotationScreenshots : public Workspace {};

TEST_F(CropRotationScreenshots, ShowCropAndRotationOverAPhoto) {
    addPhoto();
    showMenus();

    tap(*toolsMenu().button(ToolTypes::CROP));
    h.clock.advance(1100);
    auto crop = std::dynamic_pointer_cast<lumeno::dialogs::CropToolDialog>(mainView().currentTool());
    ASSERT_TRUE(crop);
    EXPECT_TRUE(screenshot::save(*h.stage, "crop-tool"));
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *crop, crop->bg()->bounds(nullptr)));
    h.stage->pressKey(Qt::Key_Escape);
    h.clock.advance(700);

    tap(*toolsMenu().button(ToolTypes::ROTATE));
    h.clock.advance(1100);
    auto rotation = std::dynamic_pointer_cast<lumeno::dialogs::RotationDialog>(mainView().currentTool());
    ASSERT_TRUE(rotation);
    tap(*rotation->rotateRightButton());
    h.clock.advance(1000);
    EXPECT_TRUE(screenshot::save(*h.stage, "rotation-tool"));
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *rotation, rotation->bg()->bounds(nullptr)));
}

} // namespace
} // namespace workspace
