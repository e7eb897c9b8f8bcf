#pragma once

#include "kit/lib/amf/Value.h"

#include <string>

namespace lib::amf {

// A named value of an object or of an array's associative part.
struct Member {
    std::string name;
    Value value;

    bool operator==(const Member&) const = default;
};

} // namespace lib::amf
