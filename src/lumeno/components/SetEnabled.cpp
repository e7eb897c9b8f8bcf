/*
 * Switches input and opacity together; a control that is no container has only its own input flag
 * to change.
 */
#include "lumeno/components/SetEnabled.h"

#include "platform/display/Container.h"

namespace lumeno::components {

void setEnabled(platform::display::DisplayObject& control, bool enabled) {
    control.setTakesInput(enabled);
    if (auto* container = dynamic_cast<platform::display::Container*>(&control))
        container->setChildrenTakeInput(enabled);
    control.setAlpha(enabled ? 1.0 : DISABLED_ALPHA);
}

} // namespace lumeno::components
