/*
 * Walks a PNG's chunks in file order and returns the text of the first iTXt chunk that matches a
 * keyword. find checks the signature and IHDR through startsAsPng, then steps from one length
 * field to the next until IEND, a match or a length that does not fit. Chunk CRCs are not checked.
 */
#include "platform/services/photo/PngTextChunk.h"

#include <cstdint>

namespace platform::services {

namespace {

constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype SIGNATURE_LENGTH = 8;
// Length, type and CRC around a chunk's data.
constexpr qsizetype CHUNK_OVERHEAD = 12;
constexpr qsizetype HEADER_CHUNK_LENGTH = CHUNK_OVERHEAD + 13;

std::uint32_t readBigEndian(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

bool startsAsPng(const QByteArray& png) {
    return png.size() >= SIGNATURE_LENGTH + HEADER_CHUNK_LENGTH &&
           png.startsWith(QByteArray(SIGNATURE, SIGNATURE_LENGTH)) &&
           png.mid(SIGNATURE_LENGTH + 4, 4) == "IHDR" && readBigEndian(png, SIGNATURE_LENGTH) == 13;
}

// The text of an iTXt chunk's data when it is uncompressed and has this keyword.
std::optional<QByteArray> textOf(const QByteArray& data, const QByteArray& keyword) {
    // The three zeros are the keyword's terminator, the compression flag and the compression
    // method. One comparison thus rejects both longer keywords and compressed text.
    const QByteArray prefix = keyword + QByteArray("\0\0\0", 3);
    if (!data.startsWith(prefix))
        return std::nullopt;
    const qsizetype language = prefix.size();
    // The language tag and the translated keyword each end in a zero and may be empty; the text is
    // everything after the second zero.
    const qsizetype translated = data.indexOf('\0', language);
    const qsizetype text = translated < 0 ? -1 : data.indexOf('\0', translated + 1);
    if (text < 0)
        return std::nullopt;
    return data.mid(text + 1);
}

} // namespace

std::optional<QByteArray> PngTextChunk::find(const QByteArray& png, const QByteArray& keyword) {
    if (!startsAsPng(png))
        return std::nullopt;
    for (qsizetype at = SIGNATURE_LENGTH; png.size() - at >= CHUNK_OVERHEAD;) {
        const std::uint32_t length = readBigEndian(png, at);
        // The loop condition keeps the right side from being negative, and a length that passes
        // leaves at no further than the end of the file.
        if (length > static_cast<std::uint64_t>(png.size() - at - CHUNK_OVERHEAD))
            return std::nullopt;
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IEND")
            return std::nullopt;
        if (type == "iTXt" && length <= MAX_TEXT_BYTES)
            if (auto text = textOf(png.mid(at + 8, length), keyword))
                return text;
        at += CHUNK_OVERHEAD + static_cast<qsizetype>(length);
    }
    return std::nullopt;
}

} // namespace platform::services
