#pragma once

#include "platform/display/Container.h"

namespace lumeno::view {

// The art shown in the middle of the window until the first photo arrives.
class WelcomeView : public platform::display::Container {};

} // namespace lumeno::view
