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
    // Set beside read on the import: INPUT opened the same way but left unsharpened, the first
    // picture of the application's history, for a recipe that replays the sharpening itself.
    std::function<raster::BitmapPtr(const std::string& input)> readUnsharpened = nullptr;
    // Set on an operation that replays a recipe, whose positions are in the upright photo's axes:
    // INPUT is then read upright from its EXIF orientation, as the import reads it.
    bool replaysRecipe = false;
};

} // namespace batch
