#include "platform/services/photo/JpegDecoder.h"

#include "platform/services/photo/JpegBands.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace platform::services {

namespace {

// libjpeg's working memory, which for a progressive file holds every coefficient of the image.
constexpr long MAX_WORKING_MEMORY = 1024L * 1024 * 1024;
// Rows handed to libjpeg per call; it fills at most its own output row group.
constexpr int ROWS_PER_CALL = 16;
// Visiting a block costs libjpeg about as much as reading this many coefficients, in every scan
// that covers the block, whatever the scan's band of coefficients; so a file spreading its
// coefficients over hundreds of narrow scans costs what it takes.
constexpr std::int64_t BLOCK_VISIT_COST = 8;

constexpr J_COLOR_SPACE PIXEL_ORDER =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endOfFile;
    bool truncated;
};

// The work the scans of one decode may do and have done, in coefficients read (a block visited
// counting as BLOCK_VISIT_COST of them).
struct ScanBudget {
    // First, so that the pointer libjpeg hands the progress monitor leads back here.
    jpeg_progress_mgr base;
    std::int64_t allowed;
    std::int64_t spent;
    int chargedScan;
};

[[noreturn]] void fail(j_common_ptr info, const char* message) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void exitOnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    fail(info, message);
}

// Warnings are damaged data libjpeg steps over, as every viewer does. Only a file that ends
// while rows still need data counts, because the rest of the picture would come out grey; the
// decoder reads a little ahead, so a file that lacks only its end marker also meets the end of
// the file, but needs nothing more from it.
void noteWarning(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF)
        errors->endOfFile = true;
    else if (info->err->msg_code == JWRN_HIT_MARKER && errors->endOfFile)
        errors->truncated = true;
}

void printNothing(j_common_ptr) {}

std::int64_t blocksOf(const jpeg_component_info& component) {
    return std::int64_t(component.width_in_blocks) * component.height_in_blocks;
}

// What a sequential decode of the picture costs: one scan over every coefficient of every block.
std::int64_t sequentialWork(const jpeg_decompress_struct& info) {
    std::int64_t work = 0;
    for (int c = 0; c < info.num_components; ++c)
        work += blocksOf(info.comp_info[c]) * (DCTSIZE2 + BLOCK_VISIT_COST);
    return work;
}

// libjpeg calls this as each scan begins and after each row of blocks; a scan is paid for as a
// whole when it is first seen, so the decode stops before the scan that would overspend.
void chargeScans(j_common_ptr common) {
    if (!common->is_decompressor)
        return;
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* budget = reinterpret_cast<ScanBudget*>(info->progress);
    if (info->input_scan_number == budget->chargedScan)
        return;
    budget->chargedScan = info->input_scan_number;
    const std::int64_t band = info->Se - info->Ss + 1;
    for (int c = 0; c < info->comps_in_scan; ++c)
        budget->spent += blocksOf(*info->cur_comp_info[c]) * (band + BLOCK_VISIT_COST);
    if (budget->spent > budget->allowed)
        fail(common, "the picture's scans need far more work than a picture of its size takes");
}

bool isCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Rows decoded as CMYK, four bytes a pixel in place of the bitmap's own, turned into opaque RGB.
// The channels are stored inverted, as Adobe's encoders write them and as Qt's reader takes
// them: a value is the light left, so each colour is its channel darkened by K.
void cmykToRgb(std::uint32_t* row, int width) {
    auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (int x = 0; x < width; ++x, bytes += 4) {
        const std::uint32_t k = bytes[3];
        row[x] = 0xFF000000u | (k * bytes[0] / 255) << 16 | (k * bytes[1] / 255) << 8 | (k * bytes[2] / 255);
    }
}

} // namespace

struct JpegDecoder::State {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    ScanBudget budget{};
    QByteArray bytes;
    raster::BitmapPtr bitmap;
    bool created = false;
    bool headerRead = false;

    State() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = exitOnError;
        errors.base.emit_message = noteWarning;
        errors.base.output_message = printNothing;
        budget.base.progress_monitor = chargeScans;
    }
    ~State() {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    // Only trivial objects may live in a frame that libjpeg can leave by longjmp, so creating
    // the decompressor, which can fail, has its own.
    bool create() {
        if (setjmp(errors.jump))
            return false;
        jpeg_create_decompress(&info);
        created = true;
        info.mem->max_memory_to_use = MAX_WORKING_MEMORY;
        info.progress = &budget.base;
        return true;
    }

    // Joining the segments allocates, which libjpeg reports by leaving through the error jump.
    bool readIcc(JOCTET** data, unsigned int* length) {
        if (setjmp(errors.jump))
            return false;
        return jpeg_read_icc_profile(&info, data, length);
    }
};

JpegDecoder::JpegDecoder(const QByteArray& bytes) : state_(std::make_unique<State>()) {
    state_->bytes = bytes;
    if (state_->create())
        jpeg_mem_src(&state_->info, reinterpret_cast<const unsigned char*>(state_->bytes.constData()),
                     static_cast<unsigned long>(state_->bytes.size()));
}

JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::isJpeg(const QByteArray& head) {
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           static_cast<unsigned char>(head[1]) == 0xD8;
}

bool JpegDecoder::readHeader() {
    State& state = *state_;
    if (!state.created) {
        if (errorString_.isEmpty())
            errorString_ = QString::fromLatin1(state.errors.message);
        return false;
    }
    if (setjmp(state.errors.jump)) {
        errorString_ = QString::fromLatin1(state.errors.message);
        return false;
    }
    jpeg_save_markers(&state.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&state.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&state.info, TRUE);
    state.headerRead = true;
    return true;
}

int JpegDecoder::width() const {
    return static_cast<int>(state_->info.image_width);
}

int JpegDecoder::height() const {
    return static_cast<int>(state_->info.image_height);
}

QByteArray JpegDecoder::exif() const {
    static constexpr char HEADER[] = "Exif\0";
    for (jpeg_saved_marker_ptr marker = state_->info.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= sizeof HEADER &&
            std::memcmp(marker->data, HEADER, sizeof HEADER) == 0)
            return QByteArray(reinterpret_cast<const char*>(marker->data),
                              static_cast<qsizetype>(marker->data_length));
    return {};
}

QByteArray JpegDecoder::iccProfile() const {
    JOCTET* data = nullptr;
    unsigned int length = 0;
    // A damaged set of segments is only a warning, which the handler above takes as harmless.
    if (!state_->headerRead || !state_->readIcc(&data, &length))
        return {};
    QByteArray profile(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    std::free(data);
    return profile;
}

int JpegDecoder::scaleEighths(int minWidth, int minHeight) const {
    const long long width = state_->info.image_width;
    const long long height = state_->info.image_height;
    // libjpeg rounds a scaled size up: ceil(size × eighths / 8).
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((width * eighths + 7) / 8 >= minWidth && (height * eighths + 7) / 8 >= minHeight)
            return eighths;
    return 8;
}

raster::BitmapPtr JpegDecoder::read(int minWidth, int minHeight) {
    State& state = *state_;
    if (!state.headerRead)
        return nullptr;
    state.info.scale_num = static_cast<unsigned int>(scaleEighths(minWidth, minHeight));
    state.info.scale_denom = 8;
    state.info.out_color_space = isCmyk(state.info.jpeg_color_space) ? JCS_CMYK : PIXEL_ORDER;
    state.budget.allowed = WORK_MULTIPLE * sequentialWork(state.info);
    try {
        if (!decodeRows()) {
            errorString_ = QString::fromLatin1(state.errors.message);
            state.bitmap.reset();
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        state.bitmap.reset();
        return nullptr;
    }
    if (state.errors.truncated) {
        errorString_ = QStringLiteral("the file ends before the picture does");
        state.bitmap.reset();
        return nullptr;
    }
    state.bitmap->markChanged();
    return std::move(state.bitmap);
}

bool JpegDecoder::decodeRows() {
    State& state = *state_;
    if (setjmp(state.errors.jump))
        return false;
    jpeg_start_decompress(&state.info);
    // Left unset: every row is written below before anything reads it, and a decode that fails
    // gives no picture, so the pages are first touched by the bands that fill them, each on its
    // own worker, instead of by a fill on this thread beforehand.
    state.bitmap = raster::BitmapData::forOverwrite(static_cast<int>(state.info.output_width),
                                                    static_cast<int>(state.info.output_height), true);
    raster::BitmapData& bitmap = *state.bitmap;
    // Bands that fail leave the decode below to start from the first row as if none had run,
    // with its own handling of damaged data.
    if (JpegBands::suit(state.info) && JpegBands::decode(state.bytes, state.info, bitmap))
        return true;
    JSAMPROW rows[ROWS_PER_CALL];
    while (state.info.output_scanline < state.info.output_height) {
        const int first = static_cast<int>(state.info.output_scanline);
        const int count = std::min<int>(ROWS_PER_CALL, bitmap.height() - first);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(bitmap.row(first + i));
        const auto done =
            static_cast<int>(jpeg_read_scanlines(&state.info, rows, static_cast<JDIMENSION>(count)));
        if (state.info.out_color_space == JCS_CMYK)
            for (int i = 0; i < done; ++i)
                cmykToRgb(bitmap.row(first + i), bitmap.width());
    }
    // The end-of-image marker is not read: a file that lacks only that still gives its picture.
    return true;
}

} // namespace platform::services
