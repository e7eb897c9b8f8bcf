/*
 * Tests zlib compression by round trips, by its framing bytes, by the limit on output size and by
 * damaged input. Decompression takes the largest size the caller accepts and gives an empty result
 * on refusal.
 */
#include "kit/lib/compression/Zlib.h"

#include <gtest/gtest.h>

using lib::compression::Zlib;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes sample(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    return bytes;
}

Bytes flipped(Bytes bytes, std::size_t index) {
    bytes.at(index) ^= 0xFF;
    return bytes;
}

TEST(Zlib, RoundTripsWithTheRfc1950Framing) {
    for (const std::size_t size : {0u, 1u, 300u, 70000u}) {
        const Bytes data = sample(size);
        const Bytes stream = Zlib::compress(data);
        // Two header bytes and a four-byte Adler-32 checksum are always present, even for empty
        // data, so reading stream[0] and stream[1] below stays in range.
        ASSERT_GE(stream.size(), 6u);
        EXPECT_EQ(stream[0] & 0x0F, 8) << "deflate method";
        EXPECT_EQ((stream[0] << 8 | stream[1]) % 31, 0) << "header check bits";
        EXPECT_EQ(Zlib::decompress(stream, size), data) << size << " bytes";
    }
}

// The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
TEST(Zlib, CapsTheDecompressedSize) {
    const Bytes exact = Zlib::compress(sample(1000));
    EXPECT_TRUE(Zlib::decompress(exact, 1000));
    EXPECT_FALSE(Zlib::decompress(exact, 999));

    // 10 MB of zeros packs into about 10 kB.
    const Bytes bomb = Zlib::compress(Bytes(10'000'000, 0));
    ASSERT_LT(bomb.size(), 20'000u);
    EXPECT_FALSE(Zlib::decompress(bomb, 64 * 1024));
}

TEST(Zlib, RefusesWhatIsNotExactlyOneIntactStream) {
    // The limit of 64 KiB used below is far above these 500 bytes, so size is not what causes the
    // refusals. The last byte belongs to the checksum.
    const Bytes good = Zlib::compress(sample(500));
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"plain text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", truncated},
        {"trailing byte", trailing},
        {"wrong checksum", flipped(good, good.size() - 1)},
        {"damaged data", flipped(good, good.size() / 2)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Zlib::decompress(c.bytes, 64 * 1024)) << c.name;
}

} // namespace
