#pragma once

namespace lib::amf {

// The common base of the composite kinds, so that one Value slot can hold any of them and a weak
// back reference can point at any of them.
struct Composite {
    bool operator==(const Composite&) const = default;
};

} // namespace lib::amf
