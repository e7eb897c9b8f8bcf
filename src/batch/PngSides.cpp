/*
 * Rejects a size when either side is over the limit; exactly 1000000 still passes.
 */
#include "batch/PngSides.h"

#include "batch/ArgumentError.h"

#include <string>

namespace batch {

void PngSides::check(int width, int height) {
    if (width > MAX_SIDE || height > MAX_SIDE)
        throw ArgumentError("OUTPUT: PNG sides are at most " + std::to_string(MAX_SIDE));
}

} // namespace batch
