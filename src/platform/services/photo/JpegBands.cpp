#include "platform/services/photo/JpegBands.h"

#include "raster/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace platform::services {

namespace {

// Below this many output pixels a decode is over before the bands would pay for their starts.
constexpr long long MIN_PIXELS = 1 << 20;
// Rows handed to libjpeg per call; it fills at most its own output row group.
constexpr int ROWS_PER_CALL = 16;
// Beyond four bands a decode gains little: every band reads the compressed data before it, so the
// last one still reads nearly all of it, while the work of those reads grows with each band.
constexpr int MAX_BANDS = 4;
// About the share of a decode that reading the compressed data takes (libjpeg-turbo, a camera
// photo at 6/8); the rest, transforms and colours, is what a skip saves. Only the balance of
// the bands depends on it, never their bytes.
constexpr double SKIP_SHARE = 0.4;

struct BandErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool warned;
};

[[noreturn]] void leaveBand(j_common_ptr info) {
    std::longjmp(reinterpret_cast<BandErrors*>(info->err)->jump, 1);
}

// Any warning fails the band: libjpeg's recovery from damaged data is the whole decode's to make.
void noteBandWarning(j_common_ptr info, int level) {
    if (level < 0)
        reinterpret_cast<BandErrors*>(info->err)->warned = true;
}

void printNothing(j_common_ptr) {}

struct Band {
    jpeg_decompress_struct info;
    BandErrors errors;
    bool created;
};

// Only trivial objects live in this frame, which libjpeg may leave by longjmp.
bool decodeBand(Band& band, const QByteArray& bytes, const jpeg_decompress_struct& started,
                raster::BitmapData& bitmap, int first, int end) {
    band.info.err = jpeg_std_error(&band.errors.base);
    band.errors.base.error_exit = leaveBand;
    band.errors.base.emit_message = noteBandWarning;
    band.errors.base.output_message = printNothing;
    if (setjmp(band.errors.jump))
        return false;
    jpeg_create_decompress(&band.info);
    band.created = true;
    jpeg_mem_src(&band.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&band.info, TRUE);
    band.info.scale_num = started.scale_num;
    band.info.scale_denom = started.scale_denom;
    band.info.out_color_space = started.out_color_space;
    jpeg_start_decompress(&band.info);
    if (band.info.output_width != started.output_width || band.info.output_height != started.output_height)
        return false;
    if (first > 0 && jpeg_skip_scanlines(&band.info, static_cast<JDIMENSION>(first)) != JDIMENSION(first))
        return false;
    JSAMPROW rows[ROWS_PER_CALL];
    while (static_cast<int>(band.info.output_scanline) < end) {
        const int at = static_cast<int>(band.info.output_scanline);
        const int count = std::min(ROWS_PER_CALL, end - at);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(bitmap.row(at + i));
        if (jpeg_read_scanlines(&band.info, rows, static_cast<JDIMENSION>(count)) == 0)
            return false;
    }
    return !band.errors.warned;
}

bool decodeBand(const QByteArray& bytes, const jpeg_decompress_struct& started, raster::BitmapData& bitmap,
                int first, int end) {
    Band band{};
    const bool decoded = decodeBand(band, bytes, started, bitmap, first, end);
    if (band.created)
        jpeg_destroy_decompress(&band.info);
    return decoded;
}

} // namespace

bool JpegBands::suit(const jpeg_decompress_struct& started) {
    if (raster::ThreadPool::threadCount() < 2 ||
        jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&started)))
        return false;
    if ((started.num_components != 1 && started.num_components != 3) ||
        static_cast<long long>(started.output_width) * started.output_height < MIN_PIXELS)
        return false;
    for (int c = 0; c < started.num_components; ++c) {
        const jpeg_component_info& component = started.comp_info[c];
        if (component.downsampled_width != started.output_width ||
            component.downsampled_height != started.output_height)
            return false;
    }
    return true;
}

bool JpegBands::decode(const QByteArray& bytes, const jpeg_decompress_struct& started,
                       raster::BitmapData& bitmap) {
    const int height = bitmap.height();
    const std::vector<int> starts =
        bandStarts(height, started.max_v_samp_factor * started.min_DCT_scaled_size,
                   std::min(raster::ThreadPool::threadCount(), MAX_BANDS));
    const int bandCount = static_cast<int>(starts.size()) - 1;
    std::atomic<bool> failed{false};
    // One band a task: as "rows" of a whole picture's pixels each, the pool hands them out one
    // at a time.
    raster::ThreadPool::forRows(bandCount, bitmap.pixelCount(), [&](int firstBand, int endBand) {
        for (int index = firstBand; index < endBand && !failed; ++index) {
            const int first = starts[static_cast<std::size_t>(index)];
            const int end = starts[static_cast<std::size_t>(index) + 1];
            if (first < end && !decodeBand(bytes, started, bitmap, first, end))
                failed = true;
        }
    });
    return !failed;
}

std::vector<int> JpegBands::bandStarts(int height, int blockRows, int bandCount) {
    blockRows = std::max(blockRows, 1);
    const int blockRowCount = (height + blockRows - 1) / blockRows;
    // A band that starts a fraction s down the picture reads s of the compressed data in
    // passing, so band i of n starts at (1 − q^i) / (1 − q^n), q = 1 − SKIP_SHARE: each later
    // band is shorter by what its skip costs, and all end at about the same time.
    const double q = 1 - SKIP_SHARE;
    const double whole = 1 - std::pow(q, bandCount);
    std::vector<int> starts{0};
    for (int i = 1; i < bandCount; ++i) {
        // Bands start on whole rows of blocks, so no band decodes a row of blocks it then drops.
        const auto row =
            static_cast<int>(std::lround((1 - std::pow(q, i)) / whole * blockRowCount)) * blockRows;
        starts.push_back(std::clamp(row, starts.back(), height));
    }
    starts.push_back(height);
    return starts;
}

} // namespace platform::services
