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
    // Set, in place of run, on an operation that opens INPUT itself (the import); such an
    // operation can only come first.
    std::function<raster::BitmapPtr(const std::string& input)> read = nullptr;
};

} // namespace batch
