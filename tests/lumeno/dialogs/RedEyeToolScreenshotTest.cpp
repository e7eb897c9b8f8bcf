#include "ToolScreenshots.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "platform/display/BitmapView.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::RedEyeToolDialog;

// Each brush tool over a photo with a few marks of different brushes, for a person to look at.
class BrushToolScreenshots : public ToolScreenshots {};

TEST_F(BrushToolScreenshots, ShowEachBrushToolWithMarksOverAPhoto) {
    addPhoto();
    showMenus();
    shootEach<RedEyeToolDialog>(
        {{ToolTypes::RED_EYE, "red-eye-dialog"}, {ToolTypes::BLEMISH, "blemish-dialog"}}, 1100,
        [this](RedEyeToolDialog& dialog) {
            const std::shared_ptr<platform::display::BitmapView> shown = imageView().bitmap();
            for (int brush : {1, 3, 5}) {
                tap(*dialog.brush(brush));
                tap(shown->localToGlobal({450.0 + 60 * brush, 150}));
            }
        });
}

} // namespace
} // namespace workspace
