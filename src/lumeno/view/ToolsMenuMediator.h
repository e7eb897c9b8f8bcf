#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/ToolsMenu.h"

namespace lumeno::view {

// Dims the tools menu while there is no photo and forwards each tool choice to the bus.
class ToolsMenuMediator : public MediatorOf<ToolsMenu> {
public:
    using MediatorOf::MediatorOf;
    void onRegister() override;

private:
    void updateEnabling();
};

} // namespace lumeno::view
