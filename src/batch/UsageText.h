#pragma once

#include <string>

namespace batch {

// The --help text, made from the operation table so it always lists every operation.
class UsageText {
public:
    static std::string text();
};

} // namespace batch
