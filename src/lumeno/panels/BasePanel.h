#pragma once

#include "lumeno/dialogs/ToolFrame.h"

namespace lumeno::panels {

// The full-height tool panel that slides in at the window's right edge: the art's title, which
// it never changes, and a row of wide buttons at its foot. It shows no click feedback and has no
// preview timer; a tool built on it updates its working copy directly.
class BasePanel : public dialogs::ToolFrame {
public:
    static constexpr int PADDING = 20;
    static constexpr int BUTTON_WIDTH = 150;

    explicit BasePanel(std::shared_ptr<platform::display::BitmapView> display);

private:
    BasePanel(std::shared_ptr<platform::display::BitmapView> display,
              const std::shared_ptr<platform::display::DisplayObject>& art);
};

} // namespace lumeno::panels
