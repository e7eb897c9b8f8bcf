#pragma once

namespace platform::services {

// The file formats a photo is saved in.
enum class PhotoFormat {
    // Lossless, with transparency and the edit recipe.
    Png,
    // Smaller, for sharing: opaque, without the recipe.
    Jpeg,
};

// The file name ending of a format, with its dot.
constexpr const char* suffixOf(PhotoFormat format) {
    return format == PhotoFormat::Jpeg ? ".jpg" : ".png";
}

} // namespace platform::services
