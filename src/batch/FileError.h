#pragma once

#include <stdexcept>

namespace batch {

// An input that cannot be read or an output that cannot be written: the program prints the
// message, which names the file, and ends with status 3.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace batch
