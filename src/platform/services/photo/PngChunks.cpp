/*
 * Recognises a PNG by its signature and steps from chunk to chunk by the claimed lengths, without
 * checking data or CRC values.
 */
#include "platform/services/photo/PngChunks.h"

#include <cstdint>
#include <cstring>

namespace platform::services {

namespace {

constexpr char SIGNATURE[] = "\x89PNG\r\n\x1A\n";
// Less the literal's terminating zero, so 8.
constexpr qsizetype SIGNATURE_LENGTH = sizeof SIGNATURE - 1;
// Length and type before the data, CRC after it.
constexpr qsizetype HEADER_LENGTH = 8;
constexpr qsizetype CRC_LENGTH = 4;

std::uint32_t bigEndian(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

} // namespace

bool PngChunks::isPng(const QByteArray& data) {
    return data.size() >= SIGNATURE_LENGTH && std::memcmp(data.constData(), SIGNATURE, SIGNATURE_LENGTH) == 0;
}

// Call after isPng(): the walk skips the first 8 bytes unchecked.
bool PngChunks::lengthsFit(const QByteArray& png) {
    qsizetype at = SIGNATURE_LENGTH;
    while (png.size() - at >= HEADER_LENGTH) {
        const qsizetype length = bigEndian(png.constData() + at);
        const bool last = std::memcmp(png.constData() + at + 4, "IEND", 4) == 0;
        at += HEADER_LENGTH;
        // With 4 bytes left after the header only length 0 fits; with fewer, the right side is
        // negative and even 0 fails.
        if (length > png.size() - at - CRC_LENGTH)
            return false;
        at += length + CRC_LENGTH;
        if (last)
            break;
    }
    return true;
}

} // namespace platform::services
