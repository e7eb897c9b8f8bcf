#pragma once

#include "batch/ValueParser.h"
#include "picture/recipe/Recipe.h"

#include <QByteArray>

#include <string>

namespace batch {

// The edit recipe in a file: a JSON document, or the text chunk of a PNG the application saved,
// told apart by the file's first bytes rather than its name, so a renamed file still reads.
class RecipeFile {
public:
    // Far above any recipe (16 MiB of JSON) and any PNG the application saves (2600 × 2600
    // pixels, some 27 MB even when nothing compresses); a larger file is not read into memory.
    static constexpr qsizetype MAX_FILE_BYTES = 64 * 1024 * 1024;

    // The whole recipe, decoded before any pixel is touched. Throws FileError naming the file when
    // it cannot be read or is a PNG without a recipe, and ArgumentError naming the option, the
    // file and the decoder's place and problem when the recipe is damaged.
    static recipe::Recipe read(const ValueParser& parser, const std::string& path);
};

} // namespace batch
