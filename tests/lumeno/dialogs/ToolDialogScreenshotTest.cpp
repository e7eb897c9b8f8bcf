#include "ToolScreenshots.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;

// Each colour and sharpness dialog over a photo, for a person to look at.
class ToolDialogScreenshots : public ToolScreenshots {};

TEST_F(ToolDialogScreenshots, ShowEachDialogOverAPhoto) {
    addPhoto();
    showMenus();
    shootEach<lumeno::dialogs::AbstractToolDialog>({{ToolTypes::BRIGHTNESS, "brightness-dialog"},
                                                    {ToolTypes::COLOR, "color-dialog"},
                                                    {ToolTypes::SHARPNESS_BLUR, "sharpness-dialog"},
                                                    {ToolTypes::CHANNELS, "channels-dialog"}},
                                                   1100);
}

} // namespace
} // namespace workspace
