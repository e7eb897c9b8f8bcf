#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace recipe {

// The facts that tell the user's original file again: where it was and how it was when it was
// opened. They stay on the user's machine; a recipe that travels with a shared picture leaves them
// out.
struct SourceFile {
    // UTF-8.
    std::string path;
    std::int64_t size = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t modified = 0;
    // 40 lowercase hexadecimal digits.
    std::string sha1;

    friend bool operator==(const SourceFile&, const SourceFile&) = default;
};

// The start of every recipe: the photo as the import made it the history's first picture. A
// replay starts from that picture at its own scale, which the caller decodes; the import itself
// changes no pixel.
struct Import {
    // None in a recipe that leaves the user's file out.
    std::optional<SourceFile> file;
    // The history's first bitmap, upright: the size the steps were made at.
    int width = 0;
    int height = 0;
    // The EXIF orientation the photo was turned upright from, 1..8.
    int orientation = 1;
    // 1 / the import's scale: the full-size photo is this many times larger than the first bitmap.
    double originalScale = 1;

    friend bool operator==(const Import&, const Import&) = default;
};

} // namespace recipe
