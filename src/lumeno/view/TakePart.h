#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <string>

namespace lumeno::view {

// Moves the named part out of a fresh art instance, keeping its art position, so a view can
// adopt it. A part the art lacks comes back as an empty container: the view stays whole and
// simply shows nothing there.
std::shared_ptr<platform::display::DisplayObject> takePart(const platform::display::DisplayObject& instance,
                                                           const std::string& name);

} // namespace lumeno::view
