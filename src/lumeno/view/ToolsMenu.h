#pragma once

#include "lumeno/view/AbstractView.h"

namespace lumeno::view {

class MainView;

// The bar of tool buttons along the top of the window.
class ToolsMenu : public AbstractView {
public:
    void setMainView(MainView* mainView) { mainView_ = mainView; }
    // The height the main view slides the bar by.
    double menuHeight() const { return 0; }
    void showDropdown(bool open = true);
    bool dropdownOpen() const { return dropdownOpen_; }

private:
    MainView* mainView_ = nullptr;
    bool dropdownOpen_ = false;
};

} // namespace lumeno::view
