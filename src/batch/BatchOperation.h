#pragma once

#include "raster/BitmapData.h"

#include <functional>
#include <string>

namespace batch {

// One operation of the command line, its arguments already read: it changes the current
// bitmap or replaces it with a new one.
struct BatchOperation {
    std::string name;
    std::function<void(raster::BitmapPtr& bitmap)> run;
};

} // namespace batch
