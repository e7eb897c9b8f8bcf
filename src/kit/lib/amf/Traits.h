#pragma once

#include <string>
#include <vector>

namespace lib::amf {

// What an object's header says about its class; written once per stream and then referenced.
struct Traits {
    std::string className;
    bool dynamic = false;
    bool externalizable = false;
    std::vector<std::string> sealedNames;

    bool operator==(const Traits&) const = default;
};

} // namespace lib::amf
