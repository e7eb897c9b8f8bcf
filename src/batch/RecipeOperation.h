#pragma once

#include "batch/BatchOperation.h"
#include "batch/ValueParser.h"

#include <optional>
#include <string_view>

namespace batch {

// --recipe FILE and --recipe-looks-only FILE: an edit recipe replayed on the current picture as
// the application replays it on a larger copy of its photo, each length scaled by the current
// picture's size over the size the recipe was recorded at, across and down on their own. So one
// look recorded on one photo fits every photo of a folder, whatever its size or proportions.
//
// The recipe is read and decoded whole while the command line is read, so a damaged one stops
// the program before any file is opened and is never half applied.
class RecipeOperation {
public:
    // Every step.
    static BatchOperation make(const ValueParser& parser, std::optional<std::string_view> argument);
    // The looks only: no crop, turn or mark, which belong to the content of the recipe's photo.
    static BatchOperation makeLooksOnly(const ValueParser& parser, std::optional<std::string_view> argument);
};

} // namespace batch
