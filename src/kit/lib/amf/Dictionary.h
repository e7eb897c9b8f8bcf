#pragma once

#include "kit/lib/amf/Composite.h"
#include "kit/lib/amf/Value.h"

#include <utility>
#include <vector>

namespace lib::amf {

// An ActionScript Dictionary: keys of any type, in the order they were written.
struct Dictionary : Composite {
    bool weakKeys = false;
    std::vector<std::pair<Value, Value>> entries;

    bool operator==(const Dictionary&) const = default;
};

} // namespace lib::amf
