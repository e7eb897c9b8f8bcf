/*
 * Connects the tools menu to the bus once registered: a bitmap change switches the menu on or off,
 * and a chosen tool goes out on the bus unless it merely opens the dropdown.
 */
#include "lumeno/view/ToolsMenuMediator.h"

#include "lumeno/components/SetEnabled.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ShowClickEvent.h"
#include "lumeno/view/events/ToolsMenuEvent.h"

namespace lumeno::view {

using lumeno::data::ToolTypes;
using lumeno::events::ShowClickEvent;
using lumeno::view::events::ToolsMenuEvent;
using platform::events::Event;

void ToolsMenuMediator::onRegister() {
    listenToBus(lumeno::events::ModelEvent::BITMAP_CHANGED, [this](Event&) { updateEnabling(); });
    listenToView<ToolsMenuEvent>(ToolsMenuEvent::TOOL_CHANGED, [this](ToolsMenuEvent& event) {
        if (event.toolType == ToolTypes::ADV_EFFECTS) {
            // This choice ends here: the dropdown opens and nothing reaches the bus.
            view().showDropdown(true);
            return;
        }
        view().showDropdown(false);
        sendOnBus(ShowClickEvent(ShowClickEvent::SHOW_CLICK, view().stage()));
        sendOnBus(event);
    });
    // Sets the starting state, since no bitmap change need have happened yet.
    updateEnabling();
}

void ToolsMenuMediator::updateEnabling() {
    components::setEnabled(view(), model().currentBitmap() != nullptr);
}

} // namespace lumeno::view
