#include "platform/services/photo/JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace platform::services {

namespace {

// Far more than any encoder writes (a progressive file has about ten); each scan costs a pass
// over the whole image, so a file claiming thousands would keep the decoder busy for minutes.
constexpr int MAX_SCANS = 500;
// libjpeg's working memory, which for a progressive file holds every coefficient of the image.
constexpr long MAX_WORKING_MEMORY = 1024L * 1024 * 1024;
// Rows handed to libjpeg per call; it fills at most its own output row group.
constexpr int ROWS_PER_CALL = 16;

constexpr J_COLOR_SPACE PIXEL_ORDER =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endOfFile;
    bool truncated;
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

void limitScans(j_common_ptr info) {
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MAX_SCANS)
        fail(info, "too many scans");
}

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

struct JpegDecoder::State {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    std::unique_ptr<std::FILE, FileClose> file;
    QByteArray bytes;
    raster::BitmapPtr bitmap;
    bool created = false;
    bool headerRead = false;

    State() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = exitOnError;
        errors.base.emit_message = noteWarning;
        errors.base.output_message = printNothing;
        progress.progress_monitor = limitScans;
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
        info.progress = &progress;
        return true;
    }
};

JpegDecoder::JpegDecoder(const QString& path) : state_(std::make_unique<State>()) {
    state_->file.reset(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!state_->file) {
        errorString_ = QStringLiteral("cannot open the file");
        return;
    }
    if (state_->create())
        jpeg_stdio_src(&state_->info, state_->file.get());
}

JpegDecoder::JpegDecoder(const QByteArray& bytes) : state_(std::make_unique<State>()) {
    state_->bytes = bytes;
    if (state_->create())
        jpeg_mem_src(&state_->info, reinterpret_cast<const unsigned char*>(state_->bytes.constData()),
                     static_cast<unsigned long>(state_->bytes.size()));
}

JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::isJpeg(const QByteArray& head) {
    return head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
           static_cast<unsigned char>(head[1]) == 0xD8 && static_cast<unsigned char>(head[2]) == 0xFF;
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

bool JpegDecoder::hasRgbOutput() const {
    const J_COLOR_SPACE space = state_->info.jpeg_color_space;
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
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
    state.info.out_color_space = PIXEL_ORDER;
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
    state.bitmap = std::make_shared<raster::BitmapData>(static_cast<int>(state.info.output_width),
                                                        static_cast<int>(state.info.output_height));
    raster::BitmapData& bitmap = *state.bitmap;
    JSAMPROW rows[ROWS_PER_CALL];
    while (state.info.output_scanline < state.info.output_height) {
        const int first = static_cast<int>(state.info.output_scanline);
        const int count = std::min<int>(ROWS_PER_CALL, bitmap.height() - first);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(bitmap.row(first + i));
        jpeg_read_scanlines(&state.info, rows, static_cast<JDIMENSION>(count));
    }
    // The end-of-image marker is not read: a file that lacks only that still gives its picture.
    return true;
}

} // namespace platform::services
