#pragma once

#include <QByteArray>

#include <optional>

namespace platform::services {

// Finds an international text chunk (iTXt: a keyword and UTF-8 text) in a PNG file image, as
// PngEncoder writes them, without decoding the picture.
class PngTextChunk {
public:
    // Longer text than this is not read back: a text chunk of ours is a few kilobytes.
    static constexpr qsizetype MAX_TEXT_BYTES = 1024 * 1024;

    // The text of the first uncompressed iTXt chunk with this keyword; none when the file is not
    // a PNG, holds no such chunk, or a chunk on the way is damaged (a length past the end).
    static std::optional<QByteArray> find(const QByteArray& png, const QByteArray& keyword);
};

} // namespace platform::services
