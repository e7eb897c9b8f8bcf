#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/SaveMenu.h"

namespace lumeno::view {

// Enables the bottom menu's buttons from the model and runs undo and redo.
class SaveMenuMediator : public MediatorOf<SaveMenu> {
public:
    using MediatorOf::MediatorOf;
    void onRegister() override;
};

} // namespace lumeno::view
