#pragma once

#include "kit/lib/amf/Composite.h"
#include "kit/lib/amf/Member.h"

#include <string>
#include <string_view>
#include <vector>

namespace lib::amf {

// A typed or anonymous object: its traits (class name, dynamic flag, sealed member names, written
// once and then referenced) and its members' values.
struct Object : Composite {
    std::string className;
    bool dynamic = false;
    std::vector<Member> sealedMembers;
    std::vector<Member> dynamicMembers;

    // The first sealed, then dynamic member of that name; null when there is none.
    const Value* member(std::string_view name) const;

    bool operator==(const Object&) const = default;
};

} // namespace lib::amf
