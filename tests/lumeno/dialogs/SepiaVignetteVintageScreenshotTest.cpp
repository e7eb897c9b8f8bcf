#include "ToolScreenshots.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;

// Each tone dialog over a photo with its default tone, for a person to look at.
class ToneDialogScreenshots : public ToolScreenshots {};

TEST_F(ToneDialogScreenshots, ShowEachDialogOverAPhoto) {
    addPhoto();
    showMenus();
    shootEach<lumeno::dialogs::AbstractToolDialog>({{ToolTypes::ADV_SEPIA, "sepia-dialog"},
                                                    {ToolTypes::ADV_VIGNETTE, "vignette-dialog"},
                                                    {ToolTypes::VINTAGE, "vintage-dialog"}},
                                                   700);
}

} // namespace
} // namespace workspace
