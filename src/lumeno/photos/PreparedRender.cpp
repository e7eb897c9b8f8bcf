/*
 * Runs a render at most once and hands its result from one thread to another: the mutex guards the
 * started flag and the result, and the condition variable wakes whoever waits in take().
 */
#include "lumeno/photos/PreparedRender.h"

namespace lumeno::photos {

using platform::services::RecipeRender;

PreparedRender::PreparedRender(raster::BitmapPtr photo, std::optional<recipe::Recipe> recipe, int width,
                               int height)
    : photo_(std::move(photo)), recipe_(std::move(recipe)), width_(width), height_(height) {}

bool PreparedRender::serves(int width, int height, const std::optional<recipe::Recipe>& recipe) const {
    return width == width_ && height == height_ && recipe == recipe_;
}

void PreparedRender::render() {
    {
        const std::lock_guard lock(mutex_);
        if (started_)
            return;
        started_ = true;
    }
    // Rendered without the lock, so a second render() call returns at once instead of waiting for
    // this one.
    RecipeRender::Result result = photo_ ? RecipeRender::forSave(recipe_, photo_, width_, height_)
                                         : RecipeRender::Result{nullptr, RecipeRender::Source::EditNotRedone};
    const std::lock_guard lock(mutex_);
    result_ = std::move(result);
    rendered_.notify_all();
}

RecipeRender::Result PreparedRender::take() {
    std::unique_lock lock(mutex_);
    // Returns only after a render() call has stored its result, whether that came before the wait
    // or during it.
    rendered_.wait(lock, [this] { return result_.has_value(); });
    return *result_;
}

} // namespace lumeno::photos
