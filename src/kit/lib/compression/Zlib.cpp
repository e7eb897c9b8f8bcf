/*
 * Wraps zlib for buffers held whole in memory. Compression sizes its output for the worst case and
 * trims it afterwards, while decompression grows its buffer step by step up to a cap and accepts
 * the result only if the stream reached its end and used up the input.
 */
#include "kit/lib/compression/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace lib::compression {

std::vector<std::uint8_t> Zlib::compress(std::span<const std::uint8_t> data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> stream(size);
    ::compress2(stream.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    stream.resize(size);
    return stream;
}

std::optional<std::vector<std::uint8_t>> Zlib::decompress(std::span<const std::uint8_t> stream,
                                                          std::size_t maximumSize) {
    if (stream.size() > std::numeric_limits<uInt>::max())
        return std::nullopt;
    // Keeps maximumSize + 1 within uInt, the type of avail_out.
    maximumSize = std::min<std::size_t>(maximumSize, std::numeric_limits<uInt>::max() - 1);
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return std::nullopt;
    // One byte of room beyond the cap tells an exact fit from an overflow.
    std::vector<std::uint8_t> content(
        std::min<std::size_t>(maximumSize + 1, std::max<std::size_t>(stream.size() * 4, 256)));
    inflater.next_in = const_cast<Bytef*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    int status = Z_OK;
    // A truncated stream also ends the loop: with no input left, inflate makes no progress and
    // answers Z_BUF_ERROR.
    while (status == Z_OK) {
        if (inflater.total_out == content.size()) {
            if (content.size() > maximumSize)
                break;
            // With a cap of 1000 and a stream of 100 bytes, the buffer can grow from 400 to 800 to
            // 1001.
            content.resize(std::min(content.size() * 2, maximumSize + 1));
        }
        // Set anew each round, since resize may have moved the buffer.
        inflater.next_out = content.data() + inflater.total_out;
        inflater.avail_out = static_cast<uInt>(content.size() - inflater.total_out);
        status = inflate(&inflater, Z_NO_FLUSH);
    }
    const bool whole = status == Z_STREAM_END && inflater.avail_in == 0 && inflater.total_out <= maximumSize;
    content.resize(inflater.total_out);
    inflateEnd(&inflater);
    if (!whole)
        return std::nullopt;
    return content;
}

} // namespace lib::compression
