#pragma once

#include <stdexcept>

namespace imageprocessing::errors {

// Thrown for a format other than the four ImageFormat constants, or one a filter cannot take.
class InvalidImageFormatError : public std::runtime_error {
public:
    InvalidImageFormatError() : std::runtime_error("Invalid or unknown ImageFormat") {}
};

} // namespace imageprocessing::errors
