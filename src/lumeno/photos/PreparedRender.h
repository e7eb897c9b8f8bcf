#pragma once

#include "picture/recipe/Recipe.h"
#include "platform/services/photo/RecipeRender.h"
#include "raster/BitmapData.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace lumeno::photos {

// The save's render at the size the save dialog offers, started as the dialog opens: most saves
// keep that size, and the user spends longer in the dialog than the render takes, so "Save"
// finds it done and waits only for the encoding. Rendered on a worker, taken on another.
class PreparedRender {
public:
    PreparedRender(raster::BitmapPtr photo, std::optional<recipe::Recipe> recipe, int width, int height);

    // Whether a save of this size, of the photo as this recipe made it, can take this render.
    bool serves(int width, int height, const std::optional<recipe::Recipe>& recipe) const;

    // On a worker: renders, unless another call has begun to.
    void render();
    // On another worker: the render, waiting for it to end.
    platform::services::RecipeRender::Result take();

private:
    const raster::BitmapPtr photo_;
    const std::optional<recipe::Recipe> recipe_;
    const int width_;
    const int height_;
    std::mutex mutex_;
    std::condition_variable rendered_;
    bool started_ = false;
    std::optional<platform::services::RecipeRender::Result> result_;
};

} // namespace lumeno::photos
