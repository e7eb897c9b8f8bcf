#pragma once

#include "platform/display/Container.h"

#include <memory>

namespace platform::display {
class Clip;
}

namespace lumeno::view {

// The art shown in the middle of the window until the first photo arrives, held at its first
// frame. The main view fades it in, scales, centres and finally hides it.
class WelcomeView : public platform::display::Container {
public:
    WelcomeView();

    const std::shared_ptr<platform::display::Clip>& art() const { return art_; }

private:
    std::shared_ptr<platform::display::Clip> art_;
};

} // namespace lumeno::view
