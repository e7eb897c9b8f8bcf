#pragma once

#include "lumeno/view/AbstractView.h"

namespace lumeno::view {

// The bar along the bottom: photo, open, save, undo and redo.
class SaveMenu : public AbstractView {
public:
    // The height the main view slides the bar by.
    double menuHeight() const { return 0; }
};

} // namespace lumeno::view
