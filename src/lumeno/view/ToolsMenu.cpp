#include "lumeno/view/ToolsMenu.h"

#include "lumeno/view/MainView.h"

namespace lumeno::view {

void ToolsMenu::showDropdown(bool open) {
    if (open == dropdownOpen_)
        return;
    dropdownOpen_ = open;
    if (mainView_)
        mainView_->showBottomMenu(!open);
}

} // namespace lumeno::view
