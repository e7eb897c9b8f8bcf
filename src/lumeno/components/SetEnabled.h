#pragma once

namespace platform::display {
class DisplayObject;
}

namespace lumeno::components {

// How far a control that cannot be used is dimmed.
inline constexpr double DISABLED_ALPHA = 0.3;

// Lets a control, and every part of it, take input and shows it at full strength, or takes
// input from it and all its parts and dims it.
void setEnabled(platform::display::DisplayObject& control, bool enabled);

} // namespace lumeno::components
