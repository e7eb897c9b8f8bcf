#pragma once

#include "kit/lib/amf/Composite.h"

#include <string>
#include <vector>

namespace lib::amf {

// A typed ActionScript vector of int, uint, Number or objects (T = Value). typeName is the element
// class of an object vector ("*" for any) and stays empty for the others.
template <typename T> struct Vector : Composite {
    bool fixed = false;
    std::string typeName;
    std::vector<T> items;

    bool operator==(const Vector&) const = default;
};

} // namespace lib::amf
