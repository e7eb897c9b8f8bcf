#include "lumeno/view/ToolTable.h"

#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/ChannelsDialog.h"
#include "lumeno/dialogs/ColorDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/dialogs/SepiaDialog.h"
#include "lumeno/dialogs/SharpnessDialog.h"
#include "lumeno/dialogs/VignetteDialog.h"
#include "lumeno/dialogs/VintageDialog.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/view/ImageView.h"

#include <algorithm>
#include <iterator>

namespace lumeno::view {

using lumeno::data::ToolTypes;
using lumeno::dialogs::BlemishToolDialog;
using lumeno::dialogs::BrightnessDialog;
using lumeno::dialogs::ChannelsDialog;
using lumeno::dialogs::ColorDialog;
using lumeno::dialogs::CropToolDialog;
using lumeno::dialogs::RedEyeToolDialog;
using lumeno::dialogs::RotationDialog;
using lumeno::dialogs::SepiaDialog;
using lumeno::dialogs::SharpnessDialog;
using lumeno::dialogs::VignetteDialog;
using lumeno::dialogs::VintageDialog;
using lumeno::panels::EffectsPanel;
using platform::motion::FrameClock;
using Host = ToolRow::Host;

namespace {

// The factories made per tool class are lambdas, not function templates: GCC 12 with
// -fsanitize=undefined cannot compare a function template's address in a constant expression,
// which the checks of the table below do.

// Tools that preview into a copy of the displayed bitmap.
template <class Tool>
constexpr ToolRow::Factory overDisplay =
    [](FrameClock& clock, const std::shared_ptr<ImageView>& imageView) -> std::shared_ptr<AbstractView> {
    return std::make_shared<Tool>(clock, imageView->bitmap());
};

// Tools that mark or reshape the photo on the image view itself.
template <class Tool>
constexpr ToolRow::Factory onImageView =
    [](FrameClock& clock, const std::shared_ptr<ImageView>& imageView) -> std::shared_ptr<AbstractView> {
    return std::make_shared<Tool>(clock, imageView);
};

// The rotation turns the image component itself, so it shows its preview in place.
std::shared_ptr<AbstractView> rotation(FrameClock& clock, const std::shared_ptr<ImageView>& imageView) {
    return std::make_shared<RotationDialog>(clock, imageView->mainImage());
}

// Each row names what it has; what it leaves out is none, false, or a dialog.
constexpr ToolRow ROWS[] = {
    {.id = ToolTypes::EFFECTS,
     .icon = "effectsButton",
     .host = Host::SidePanel,
     .build = overDisplay<EffectsPanel>},
    {.id = ToolTypes::ADV_EFFECTS, .icon = "advEffectsButton", .host = Host::None},
    {.id = ToolTypes::CROP,
     .icon = "cropButton",
     .closesOnResize = true,
     .build = onImageView<CropToolDialog>},
    {.id = ToolTypes::ROTATE, .icon = "rotateButton", .closesOnResize = true, .build = rotation},
    {.id = ToolTypes::BRIGHTNESS, .icon = "brightnessButton", .build = overDisplay<BrightnessDialog>},
    {.id = ToolTypes::COLOR, .icon = "colorButton", .build = overDisplay<ColorDialog>},
    {.id = ToolTypes::RED_EYE,
     .icon = "redEyeButton",
     .closesOnResize = true,
     .build = onImageView<RedEyeToolDialog>},
    {.id = ToolTypes::BLEMISH,
     .icon = "blemishButton",
     .closesOnResize = true,
     .build = onImageView<BlemishToolDialog>},
    {.id = ToolTypes::SHARPNESS_BLUR,
     .label = ToolTypes::SHARPNESS_BLUR,
     .build = overDisplay<SharpnessDialog>},
    {.id = ToolTypes::VINTAGE, .label = ToolTypes::VINTAGE, .build = overDisplay<VintageDialog>},
    {.id = ToolTypes::ADV_VIGNETTE, .label = ToolTypes::ADV_VIGNETTE, .build = overDisplay<VignetteDialog>},
    {.id = ToolTypes::ADV_SEPIA, .label = ToolTypes::ADV_SEPIA, .build = overDisplay<SepiaDialog>},
    {.id = ToolTypes::CHANNELS, .label = ToolTypes::CHANNELS, .build = overDisplay<ChannelsDialog>},
};

// A row offers its tool in one place, the bar or the dropdown. (That it builds a tool exactly when
// one is hosted is a test's: the sanitizers' builds take no function address for a constant.)
constexpr bool isWellFormed(const ToolRow& row) {
    return (row.label == nullptr) != (row.icon == nullptr);
}
static_assert(std::all_of(std::begin(ROWS), std::end(ROWS), isWellFormed));

constexpr bool idsAreUnique() {
    for (auto row = std::begin(ROWS); row != std::end(ROWS); ++row) {
        for (auto other = std::next(row); other != std::end(ROWS); ++other) {
            if (std::string_view(row->id) == other->id)
                return false;
        }
    }
    return true;
}
static_assert(idsAreUnique());

const ToolRow* findBy(const char* ToolRow::*field, std::string_view value) {
    const auto found = std::find_if(std::begin(ROWS), std::end(ROWS),
                                    [&](const ToolRow& row) { return row.*field && row.*field == value; });
    return found == std::end(ROWS) ? nullptr : found;
}

} // namespace

std::span<const ToolRow> ToolTable::rows() {
    return ROWS;
}

const ToolRow* ToolTable::find(std::string_view id) {
    return findBy(&ToolRow::id, id);
}

const ToolRow* ToolTable::findByLabel(std::string_view label) {
    return findBy(&ToolRow::label, label);
}

} // namespace lumeno::view
