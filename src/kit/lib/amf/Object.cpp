/*
 * Looks a member up by a linear scan; the pointer returned is valid only while the member lists
 * stay unchanged.
 */
#include "kit/lib/amf/Object.h"

namespace lib::amf {

const Value* Object::member(std::string_view name) const {
    for (const auto* members : {&sealedMembers, &dynamicMembers})
        for (const Member& member : *members)
            if (member.name == name)
                return &member.value;
    return nullptr;
}

} // namespace lib::amf
