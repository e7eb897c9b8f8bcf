#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lib::compression {

// Whole-buffer compression in the zlib format (RFC 1950: header, deflate data, Adler-32).
class Zlib {
public:
    // New buffer; the same input and zlib build always give the same bytes.
    static std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data);
    // New buffer, or none when the input is not exactly one complete, intact zlib stream or when
    // its content would exceed maximumSize bytes; a decompression bomb stops at the cap.
    static std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream,
                                                               std::size_t maximumSize);
};

} // namespace lib::compression
