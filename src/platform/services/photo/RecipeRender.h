#pragma once

#include "picture/recipe/Recipe.h"
#include "raster/BitmapData.h"

#include <optional>

namespace platform::services {

// The photo for a save at width × height, rendered again from the original file: decoded at the
// smallest scale that covers the size needed, stood upright, every step of the recipe replayed
// at that scale, then resampled to exactly width × height. Where the original cannot serve, the
// edited copy is resampled instead, as a save always did, and the outcome says why.
//
// Runs off the UI thread: it reads the recipe and the edited copy and writes neither.
class RecipeRender {
public:
    enum class Source {
        // From the original, or from the edited copy where that is as sharp (nothing was shrunk).
        Best,
        // The original file is gone, changed, or no longer decodes as it did.
        OriginalMissing,
        // The recipe is incomplete, or a step could not be replayed (out of memory).
        EditNotRedone,
    };

    struct Result {
        raster::BitmapPtr bitmap;
        Source source = Source::Best;
    };

    // The factor the recipe is replayed at: the larger of width / current width and height /
    // current height, but never past the original's own size. At 1 or below the edited copy is
    // the replay itself.
    static double replayFactor(const recipe::Import& import, int currentWidth, int currentHeight, int width,
                               int height);

    // Null bitmap only when even the edited copy cannot be resampled (out of memory).
    static Result forSave(const std::optional<recipe::Recipe>& recipe, const raster::BitmapPtr& current,
                          int width, int height);

private:
    static raster::BitmapPtr fromOriginal(const recipe::Recipe& recipe, double factor);
};

} // namespace platform::services
