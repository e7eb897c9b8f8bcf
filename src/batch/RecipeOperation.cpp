/*
 * Both options read the recipe at once and wrap it in an operation whose function replays it later
 * on whatever bitmap it is given. They differ only in the steps they keep.
 */
#include "batch/RecipeOperation.h"

#include "batch/FileError.h"
#include "batch/RecipeFile.h"
#include "picture/recipe/Replay.h"

#include <memory>
#include <new>
#include <string>

namespace batch {

namespace {

// The factors per axis: the picture may have other proportions than the recipe's photo.
void replayOn(raster::BitmapPtr& bitmap, const recipe::Recipe& recipe, const std::string& path) {
    // A recipe recorded at 1000 x 800 and replayed on 2000 x 800 scales by 2 across and 1 down.
    // The sizes are read here because the bitmap is moved away below.
    const recipe::Scale scale{double(bitmap->width()) / recipe.import.width,
                              double(bitmap->height()) / recipe.import.height};
    try {
        bitmap = recipe::Replay::applyOwned(recipe.steps, std::move(bitmap), scale);
    } catch (const std::bad_alloc&) {
        throw FileError(path + ": not enough memory to replay the recipe");
    }
}

BatchOperation replay(const char* name, const std::string& path, recipe::Recipe recipe) {
    // The function outlives this call, so it shares ownership of the recipe; copying it copies a
    // pointer, not the steps.
    const auto shared = std::make_shared<const recipe::Recipe>(std::move(recipe));
    BatchOperation operation{name,
                             [shared, path](raster::BitmapPtr& bitmap) { replayOn(bitmap, *shared, path); }};
    operation.replaysRecipe = true;
    return operation;
}

} // namespace

BatchOperation RecipeOperation::make(const ValueParser& parser, std::optional<std::string_view> argument) {
    const std::string path(*argument);
    return replay("recipe", path, RecipeFile::read(parser, path));
}

BatchOperation RecipeOperation::makeLooksOnly(const ValueParser& parser,
                                              std::optional<std::string_view> argument) {
    const std::string path(*argument);
    recipe::Recipe recipe = RecipeFile::read(parser, path);
    // Only the steps are filtered: the import size stays, since replayOn divides by it.
    recipe.steps = recipe::looksOnly(recipe.steps);
    return replay("recipe-looks-only", path, std::move(recipe));
}

} // namespace batch
