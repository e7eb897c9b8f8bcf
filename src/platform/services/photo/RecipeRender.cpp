#include "platform/services/photo/RecipeRender.h"

#include "picture/recipe/Replay.h"
#include "picture/tools/Crop.h"
#include "picture/tools/ExportScaling.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoFile.h"
#include "platform/services/photo/SourceFileFacts.h"
#include "raster/ResampleBilinear.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <future>
#include <new>
#include <system_error>

namespace platform::services {

namespace {

// A factor this close to 1 is 1: the edited copy already has every pixel the original gives.
constexpr double SAME_SIZE = 1.0 + 1e-9;

raster::BitmapPtr resampled(const raster::BitmapPtr& picture, int width, int height) {
    if (picture->width() == width && picture->height() == height)
        return picture;
    return tools::ExportScaling::resample(*picture, width, height);
}

// How many pixels a side may miss by when sizes are multiplied by factor and rounded on their own.
int slackFor(double factor) {
    return static_cast<int>(std::ceil(factor)) + 1;
}

// The full-size render at the size asked for. The save dialog offers the edited copy's size times
// the import's factor, rounded down, while the render scales each side on its own: the two differ
// by a few pixels, and resampling across that difference would blur every fine line the render
// kept. Within that slack the render is cut to size around its centre instead, pixel for pixel.
raster::BitmapPtr fitted(const raster::BitmapPtr& render, int width, int height, double factor) {
    const int slack = slackFor(factor);
    const int extraWidth = render->width() - width;
    const int extraHeight = render->height() - height;
    if (extraWidth < 0 || extraHeight < 0 || extraWidth > slack || extraHeight > slack)
        return resampled(render, width, height);
    if (extraWidth == 0 && extraHeight == 0)
        return render;
    return tools::Crop::crop(*render, extraWidth / 2, extraHeight / 2, width, height);
}

} // namespace

double RecipeRender::replayFactor(const recipe::Import& import, int currentWidth, int currentHeight,
                                  int width, int height) {
    const double wanted = std::max(double(width) / currentWidth, double(height) / currentHeight);
    // A size that misses the original's own by no more than the rounding of its sides is the
    // original's size: rendered there, it is cut to size pixel for pixel instead of resampled.
    const double rounding = (slackFor(import.originalScale) + 1.0) / std::max(import.width, import.height);
    return wanted >= import.originalScale - rounding ? import.originalScale : wanted;
}

raster::BitmapPtr RecipeRender::fromOriginal(const recipe::Recipe& recipe, double factor) {
    const recipe::Import& import = recipe.import;
    const QString path = QString::fromStdString(import.file->path);
    // Size and time first: a changed file is told without reading it.
    if (!SourceFileFacts::sameSizeAndTime(*import.file, QFileInfo(path)))
        return nullptr;
    // Read once: the bytes decoded are the very bytes whose SHA-1 is checked, which is worked out
    // on a thread of its own meanwhile, so the check costs the save no time of its own.
    const PhotoFile file = PhotoFile::read(path);
    if (!file.isValid())
        return nullptr;
    const QByteArray& bytes = file.bytes();
    const auto check = [&] { return SourceFileFacts::sameBytes(*import.file, bytes); };
    std::future<bool> sameBytes;
    try {
        sameBytes = std::async(std::launch::async, check);
    } catch (const std::system_error&) {
        // No thread to spare: checked after the decode instead.
        sameBytes = std::async(std::launch::deferred, check);
    }
    DecodedPhoto decoded = PhotoDecoder::decodeAtScale(bytes, factor / import.originalScale);
    if (!sameBytes.get() || !decoded.isValid() || decoded.orientation() != import.orientation)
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
        if (!import.file)
            return editedCopy(Source::OriginalMissing);
        raster::BitmapPtr rendered;
        try {
            rendered = fromOriginal(*recipe, factor);
        } catch (const std::bad_alloc&) {
            return editedCopy(Source::EditNotRedone);
        }
        if (!rendered)
            return editedCopy(Source::OriginalMissing);
        return {fitted(rendered, width, height, factor), Source::Best};
    } catch (const std::bad_alloc&) {
        return {nullptr, Source::EditNotRedone};
    }
}

} // namespace platform::services
