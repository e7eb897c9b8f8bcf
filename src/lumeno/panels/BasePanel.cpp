/*
 * Builds the side panel's frame from the art symbol SidePanelAssets, or from an empty container
 * when that art cannot be made, and gives it the Discard and Apply buttons.
 */
#include "lumeno/panels/BasePanel.h"

#include "kit/assets/Assets.h"
#include "platform/display/Container.h"

namespace lumeno::panels {

namespace {

std::shared_ptr<platform::display::DisplayObject> panelArt() {
    std::shared_ptr<platform::display::DisplayObject> art = assets::Assets::create("SidePanelAssets");
    return art ? art : std::make_shared<platform::display::Container>();
}

} // namespace

// Delegates so that the art, a temporary here, outlives ToolFrame's construction from a reference
// to it.
BasePanel::BasePanel(std::shared_ptr<platform::display::BitmapView> display)
    : BasePanel(std::move(display), panelArt()) {}

BasePanel::BasePanel(std::shared_ptr<platform::display::BitmapView> display,
                     const std::shared_ptr<platform::display::DisplayObject>& art)
    : ToolFrame(*art, std::move(display), BUTTON_WIDTH, PADDING) {
    setButtons({DISCARD, APPLY});
}

} // namespace lumeno::panels
