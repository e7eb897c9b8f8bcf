#include "platform/services/photo/PngIccChunk.h"

#include "platform/services/photo/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform::services {

namespace {

constexpr qsizetype SIGNATURE_LENGTH = 8;
// Length and type before the data, CRC after it.
constexpr qsizetype HEADER_LENGTH = 8;
constexpr qsizetype CRC_LENGTH = 4;
// The profile's name: 1 to 79 Latin-1 characters and a zero.
constexpr qsizetype MAX_NAME_LENGTH = 80;
constexpr char DEFLATE = 0;

std::uint32_t bigEndian(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// The zlib stream inflated, or empty when it is damaged, cut or inflates beyond the limit.
QByteArray inflated(const char* data, qsizetype length) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(length);
    QByteArray out;
    std::array<char, 16 * 1024> buffer;
    int status = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        // Z_BUF_ERROR: the stream ends before its end, so nothing more can come.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const auto produced = static_cast<qsizetype>(buffer.size() - stream.avail_out);
        if (out.size() + produced > PngIccChunk::MAX_PROFILE_BYTES) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer.data(), produced);
    } while (status == Z_OK);
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

QByteArray profileOf(const char* data, qsizetype length) {
    const auto* nameEnd = static_cast<const char*>(std::memchr(data, 0, std::min(length, MAX_NAME_LENGTH)));
    if (!nameEnd || nameEnd == data)
        return {};
    const qsizetype method = nameEnd - data + 1;
    if (method >= length || data[method] != DEFLATE)
        return {};
    return inflated(data + method + 1, length - method - 1);
}

} // namespace

QByteArray PngIccChunk::read(const QByteArray& png) {
    if (!PngChunks::isPng(png))
        return {};
    qsizetype at = SIGNATURE_LENGTH;
    while (png.size() - at >= HEADER_LENGTH) {
        const qsizetype length = bigEndian(png.constData() + at);
        const char* type = png.constData() + at + 4;
        at += HEADER_LENGTH;
        if (length > png.size() - at - CRC_LENGTH)
            return {};
        // The chunk must come before the image data; after it, it belongs to no picture.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return {};
        if (std::memcmp(type, "iCCP", 4) == 0)
            return profileOf(png.constData() + at, length);
        at += length + CRC_LENGTH;
    }
    return {};
}

} // namespace platform::services
