#pragma once

#include "kit/lib/amf/Composite.h"
#include "kit/lib/amf/Member.h"

#include <vector>

namespace lib::amf {

// An ActionScript array: the dense part indexed from 0 and the named (associative) part.
struct Array : Composite {
    std::vector<Value> dense;
    std::vector<Member> associative;

    bool operator==(const Array&) const = default;
};

} // namespace lib::amf
