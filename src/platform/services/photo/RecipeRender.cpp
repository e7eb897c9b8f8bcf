#include "platform/services/photo/RecipeRender.h"

#include "picture/recipe/Replay.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/SourceFileFacts.h"
#include "raster/ResampleBilinear.h"

#include <QString>

#include <algorithm>
#include <new>

namespace platform::services {

namespace {

// A factor this close to 1 is 1: the edited copy already has every pixel the original gives.
constexpr double SAME_SIZE = 1.0 + 1e-9;

raster::BitmapPtr resampled(const raster::BitmapPtr& picture, int width, int height) {
    if (picture->width() == width && picture->height() == height)
        return picture;
    return raster::resampleBilinear(*picture, width, height);
}

} // namespace

double RecipeRender::replayFactor(const recipe::Import& import, int currentWidth, int currentHeight,
                                  int width, int height) {
    const double wanted = std::max(double(width) / currentWidth, double(height) / currentHeight);
    return std::min(wanted, import.originalScale);
}

raster::BitmapPtr RecipeRender::fromOriginal(const recipe::Recipe& recipe, double factor) {
    const recipe::Import& import = recipe.import;
    DecodedPhoto decoded =
        PhotoDecoder::decodeAtScale(QString::fromStdString(import.file->path), factor / import.originalScale);
    if (!decoded.isValid() || decoded.orientation() != import.orientation)
        return nullptr;
    raster::BitmapPtr upright = decoded.takeUpright();
    if (!upright)
        return nullptr;
    // Per axis: the sides were truncated on their own, at import and here.
    const recipe::Scale scale{double(upright->width()) / import.width,
                              double(upright->height()) / import.height};
    return recipe::Replay::applyOwned(recipe.steps, std::move(upright), scale);
}

RecipeRender::Result RecipeRender::forSave(const std::optional<recipe::Recipe>& recipe,
                                           const raster::BitmapPtr& current, int width, int height) {
    try {
        const auto editedCopy = [&](Source source) {
            return Result{resampled(current, width, height), source};
        };
        if (!recipe)
            return editedCopy(Source::EditNotRedone);
        const recipe::Import& import = recipe->import;
        const double factor = replayFactor(import, current->width(), current->height(), width, height);
        if (factor <= SAME_SIZE)
            return editedCopy(Source::Best);
        if (!import.file || !SourceFileFacts::unchanged(*import.file))
            return editedCopy(Source::OriginalMissing);
        raster::BitmapPtr rendered;
        try {
            rendered = fromOriginal(*recipe, factor);
        } catch (const std::bad_alloc&) {
            return editedCopy(Source::EditNotRedone);
        }
        if (!rendered)
            return editedCopy(Source::OriginalMissing);
        return {resampled(rendered, width, height), Source::Best};
    } catch (const std::bad_alloc&) {
        return {nullptr, Source::EditNotRedone};
    }
}

} // namespace platform::services
