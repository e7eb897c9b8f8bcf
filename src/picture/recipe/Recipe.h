#pragma once

#include "picture/recipe/Import.h"
#include "picture/recipe/Step.h"

#include <vector>

namespace recipe {

// A whole edit: the import, then every step after it, oldest first. Replayed in order on the
// imported photo at some scale it gives the edited photo at that scale.
struct Recipe {
    Import import;
    std::vector<Step> steps;

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

} // namespace recipe
