#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/SaveMenu.h"

namespace lumeno::view {

// Enables the bottom menu's buttons from the model, runs undo and redo, and gives every press
// its click feedback and page view.
class SaveMenuMediator : public MediatorOf<SaveMenu> {
public:
    static constexpr const char* HOME_PAGE = "home";
    static constexpr const char* CAMERA_PAGE = "loadCamera";
    static constexpr const char* LIBRARY_PAGE = "loadImage";

    using MediatorOf::MediatorOf;
    void onRegister() override;

private:
    void step(void (model::MainModel::*move)());
    void showClick();
    void updateEnabling();
};

} // namespace lumeno::view
