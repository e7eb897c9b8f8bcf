/*
 * Turns a bitmap into the zlib stream that a PNG's IDAT chunks carry, with the rows split into
 * segments that worker threads compress independently. compress chooses the split and hands ranges
 * of segments to forRows; compressSegment unpacks each row, tries the five filters on it and
 * deflates the winner into its own Segment. The threads share the bitmap for reading and write to
 * separate Segment entries, plus one atomic flag for failed allocations. Once forRows returns, the
 * segments are joined in row order between a two-byte header and the combined checksum. One
 * unfinished segment or failed allocation makes the whole result empty.
 */
#include "platform/services/photo/PngImageData.h"

#include "raster/ThreadPool.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::services {

namespace {

// The values 0 to 4 are PNG's own filter type bytes: compressSegment writes them in front of the
// row, so the order must not change.
enum Filter : std::uint8_t { NONE, SUB, UP, AVERAGE, PAETH };

// A row's bytes in PNG order, R G B (A), from the bitmap's 0xAARRGGBB words.
void unpackRow(const std::uint32_t* pixels, int width, bool opaque, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x];
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
        if (!opaque)
            *out++ = static_cast<std::uint8_t>(p >> 24);
    }
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With 10, 20
// and 15 the estimate is 15, the distances are 5, 5 and 0, and c wins. Ties go to a, then b; a
// decoder breaks them the same way, so the order of the tests is part of the format.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The row filtered by one filter into out; above is the previous row's bytes (zeros for the
// first). One plain loop a filter, so the compiler can vectorise all but Paeth.
void filterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t size, int step,
               std::uint8_t* out) {
    // The first pixel has no left neighbour, which PNG counts as zero. Handling these bytes apart
    // keeps row[i - step] inside the row.
    const std::size_t first = std::min(size, static_cast<std::size_t>(step));
    switch (filter) {
    case NONE:
        std::copy(row, row + size, out);
        return;
    case SUB:
        std::copy(row, row + first, out);
        for (std::size_t i = first; i < size; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - row[i - step]);
        return;
    case UP:
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        return;
    case AVERAGE:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - above[i] / 2);
        // The sum is taken as int, so it is not cut to a byte before halving: 200 and 100 give
        // 150. Only the difference wraps modulo 256, which a decoder's addition undoes.
        for (std::size_t i = first; i < size; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - (row[i - step] + above[i]) / 2);
        return;
    case PAETH:
        // With left and upper left both zero, the Paeth predictor always comes out as the byte
        // above.
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        for (std::size_t i = first; i < size; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - paeth(row[i - step], above[i], above[i - step]));
        return;
    }
}

// Bytes taken as signed differences: how far a filtered row is from all zeros.
std::uint64_t magnitude(const std::uint8_t* bytes, std::size_t size) {
    // A byte of 250 stands for -6 and adds 6, while 5 adds 5, so small steps down cost as little
    // as small steps up.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

// One segment's result, written by a single thread. adler starts at 1, the Adler-32 of no data,
// and length counts the filtered bytes before compression, which adler32_combine needs. ok stays
// false until the last row has gone through.
struct Segment {
    QByteArray deflated;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

// The filtered rows first .. end - 1, deflated raw; the last segment ends the stream.
void compressSegment(const raster::BitmapData& bitmap, bool opaque, int level, int first, int end, bool last,
                     Segment& segment) {
    const int step = opaque ? 3 : 4;
    const std::size_t size = static_cast<std::size_t>(bitmap.width()) * step;
    std::vector<std::uint8_t> above(size, 0), row(size), candidate(size);
    std::vector<std::uint8_t> filtered(1 + size);
    // A decoder undoes the filters across the whole picture, so a segment's first row is filtered
    // against the real row above it, although that row is compressed in another segment.
    if (first > 0)
        unpackRow(bitmap.row(first - 1), bitmap.width(), opaque, above.data());
    z_stream stream{};
    // Raw deflate: the stream's header and sum are written once around every segment.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return;
    // Room for the worst case at once: pages are only taken as they are written, and a buffer
    // grown step by step would copy itself several times over.
    segment.deflated.reserve(static_cast<qsizetype>(
        deflateBound(&stream, static_cast<uLong>(end - first) * static_cast<uLong>(filtered.size()))));
    bool ok = true;
    for (int y = first; y < end && ok; ++y) {
        unpackRow(bitmap.row(y), bitmap.width(), opaque, row.data());
        std::uint64_t best = UINT64_MAX;
        for (Filter filter : {NONE, SUB, UP, AVERAGE, PAETH}) {
            filterRow(filter, row.data(), above.data(), size, step, candidate.data());
            const std::uint64_t m = magnitude(candidate.data(), size);
            // Strictly less, so on a tie the filter tried first stays: an all-zero row keeps NONE.
            if (m < best) {
                best = m;
                filtered[0] = filter;
                std::copy(candidate.begin(), candidate.end(), filtered.begin() + 1);
            }
        }
        // The checksum covers what a decoder inflates, so the filter byte is included and the sum
        // is taken before deflating.
        segment.adler = adler32(segment.adler, filtered.data(), static_cast<uInt>(filtered.size()));
        segment.length += static_cast<uLong>(filtered.size());
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filtered.size());
        // Z_SYNC_FLUSH pads to a whole byte without marking a final block, so the next segment can
        // follow; only the picture's last row finishes the stream.
        const int flush = y + 1 < end ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        // A completely filled chunk may mean that deflate holds more output, so it is called again
        // until it leaves room.
        do {
            std::array<std::uint8_t, 64 * 1024> chunk;
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            segment.deflated.append(reinterpret_cast<const char*>(chunk.data()),
                                    static_cast<qsizetype>(chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        // The unfiltered row becomes the next row's neighbour; the old buffer is overwritten by
        // the next unpackRow.
        std::swap(above, row);
    }
    deflateEnd(&stream);
    segment.ok = ok;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

QByteArray PngImageData::compress(const raster::BitmapData& bitmap, bool opaque, int level) {
    const int rows = bitmap.height();
    // A width of 4000 gives 262144 / 4000 = 65 rows. Rows wider than a segment's pixels still get
    // one row each, and the inner max avoids dividing by zero.
    const int rowsPerSegment =
        static_cast<int>(std::max<long long>(1, SEGMENT_PIXELS / std::max(1, bitmap.width())));
    // Rounded up: 3000 rows at 65 each make 47 segments, the last with 10 rows.
    const int segmentCount = (rows + rowsPerSegment - 1) / rowsPerSegment;
    std::vector<Segment> segments(static_cast<std::size_t>(segmentCount));
    std::atomic<bool> outOfMemory{false};
    raster::ThreadPool::forRows(segmentCount, static_cast<std::size_t>(rowsPerSegment) * bitmap.width(),
                                [&](int firstSegment, int endSegment) {
                                    for (int s = firstSegment; s < endSegment; ++s) {
                                        const int first = s * rowsPerSegment;
                                        const int end = std::min(rows, first + rowsPerSegment);
                                        // An exception must not leave the worker's function, so it
                                        // is turned into a flag that is read after all segments
                                        // are done.
                                        try {
                                            compressSegment(bitmap, opaque, level, first, end,
                                                            s + 1 == segmentCount, segments[s]);
                                        } catch (const std::bad_alloc&) {
                                            outOfMemory = true;
                                        }
                                    }
                                });
    if (outOfMemory)
        return {};
    QByteArray out;
    try {
        // CMF 0x78: deflate with a 32 KiB window; FLG: the level's class, and the check bits.
        const int levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
        const int flags = levelClass << 6;
        qsizetype total = 2 + 4;
        for (const Segment& segment : segments)
            total += segment.deflated.size();
        out.reserve(total);
        out.append(static_cast<char>(0x78));
        // The header read as a big-endian number must be divisible by 31. At level 6 flags is 128,
        // 30848 leaves a remainder of 3, and adding 28 gives the byte 0x9C.
        out.append(static_cast<char>(flags + (31 - (0x78 * 256 + flags) % 31)));
        uLong adler = 1;
        for (const Segment& segment : segments) {
            if (!segment.ok)
                return {};
            out.append(segment.deflated);
            adler = adler32_combine(adler, segment.adler, static_cast<z_off_t>(segment.length));
        }
        appendBigEndian(out, static_cast<std::uint32_t>(adler));
    } catch (const std::bad_alloc&) {
        return {};
    }
    return out;
}

} // namespace platform::services
