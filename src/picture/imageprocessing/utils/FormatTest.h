#pragma once

namespace imageprocessing::core {
class Image;
}

namespace imageprocessing::utils {

class FormatTest {
public:
    // Throws errors::InvalidImageFormatError when the image's format is among `formats` (flags).
    static void deny(const core::Image& image, int formats);
};

} // namespace imageprocessing::utils
