#pragma once

#include <stdexcept>

namespace batch {

// A command line the program cannot run: it prints the message and ends with status 2.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace batch
