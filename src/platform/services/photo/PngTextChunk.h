#pragma once

#include <QByteArray>

#include <optional>

namespace platform::services {

// An international text chunk (iTXt: a keyword and UTF-8 text) in a PNG file image. Qt's PNG
// writer only writes Latin-1 text (tEXt, zTXt), so the chunk is added to what it wrote.
class PngTextChunk {
public:
    // Longer text than this is not read back: a text chunk of ours is a few kilobytes.
    static constexpr qsizetype MAX_TEXT_BYTES = 1024 * 1024;

    // The file image with an uncompressed iTXt chunk right after the header chunk (so readers
    // that stop at the image data still see it); empty when png does not start with a header.
    static QByteArray insert(const QByteArray& png, const QByteArray& keyword, const QByteArray& utf8Text);
    // The text of the first uncompressed iTXt chunk with this keyword; none when the file is not
    // a PNG, holds no such chunk, or a chunk on the way is damaged (a length past the end).
    static std::optional<QByteArray> find(const QByteArray& png, const QByteArray& keyword);
};

} // namespace platform::services
