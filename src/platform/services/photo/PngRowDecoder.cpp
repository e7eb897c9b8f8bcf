#include "platform/services/photo/PngRowDecoder.h"

#include "platform/services/photo/PngChunks.h"
#include "raster/ResampleBilinear.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace platform::services {

namespace {

constexpr char TRUNCATED[] = "the file ends before the picture does";

// Where libpng reads from and reports to.
struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
    char message[256];
};

// libpng reports a fault by calling this, which must not return.
[[noreturn]] void fail(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are damage libpng steps over (a broken ancillary chunk), as every viewer does.
void ignoreWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->size - source->offset < length)
        png_error(png, TRUNCATED);
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Whatever the colour type and depth, libpng hands over 8-bit samples in the bitmap's own
// 0xAARRGGBB words: palettes and grey expanded, tRNS made an alpha channel, 16 bits scaled
// (rounded, as Qt's conversion does, not cut), an opaque pixel's alpha filled in.
void setPixelLayout(png_structp png) {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
}

// Text is not shown, so its chunks, which may be compressed, are never inflated.
void skipText(png_structp png) {
    static constexpr png_byte TEXT_CHUNKS[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, TEXT_CHUNKS, 3);
}

// What libpng's last fault means to the user.
QString faultOf(const Source& source) {
    if (std::strcmp(source.message, TRUNCATED) == 0)
        return QString::fromLatin1(TRUNCATED);
    return QStringLiteral("the file is damaged (%1)").arg(QString::fromLatin1(source.message));
}

} // namespace

struct PngRowDecoder::State {
    Source source{};
    QByteArray bytes;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool headerRead = false;

    ~State() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }

    // Only trivial objects live in the frames libpng can leave by its long jump.
    bool readInfo() {
        if (setjmp(png_jmpbuf(png)))
            return false;
        skipText(png);
        png_set_read_fn(png, &source, readBytes);
        png_read_info(png, info);
        setPixelLayout(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != std::size_t(png_get_image_width(png, info)) * 4)
            png_error(png, "a pixel layout that cannot be read");
        return true;
    }
};

PngRowDecoder::PngRowDecoder(const QByteArray& bytes) : state_(std::make_unique<State>()) {
    state_->bytes = bytes;
    state_->source.data = reinterpret_cast<const unsigned char*>(state_->bytes.constData());
    state_->source.size = static_cast<std::size_t>(state_->bytes.size());
}

PngRowDecoder::~PngRowDecoder() = default;

bool PngRowDecoder::readHeader() {
    State& state = *state_;
    if (!PngChunks::isPng(state.bytes)) {
        errorString_ = QStringLiteral("not a PNG");
        return false;
    }
    // libpng sets aside room for a chunk from its claimed length before reading it.
    if (!PngChunks::lengthsFit(state.bytes)) {
        errorString_ = QStringLiteral("the file is damaged (a PNG chunk runs past its end)");
        return false;
    }
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.source, fail, ignoreWarning);
    if (state.png)
        state.info = png_create_info_struct(state.png);
    if (!state.info) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        return false;
    }
    if (!state.readInfo()) {
        errorString_ = faultOf(state.source);
        return false;
    }
    state.headerRead = true;
    return true;
}

int PngRowDecoder::width() const {
    return state_->headerRead ? static_cast<int>(png_get_image_width(state_->png, state_->info)) : 0;
}

int PngRowDecoder::height() const {
    return state_->headerRead ? static_cast<int>(png_get_image_height(state_->png, state_->info)) : 0;
}

bool PngRowDecoder::interlaced() const {
    return state_->headerRead && png_get_interlace_type(state_->png, state_->info) != PNG_INTERLACE_NONE;
}

QByteArray PngRowDecoder::iccProfile() const {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (!state_->headerRead ||
        png_get_iCCP(state_->png, state_->info, &name, &compression, &profile, &length) != PNG_INFO_iCCP)
        return {};
    return QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
}

raster::BitmapPtr PngRowDecoder::read(int width, int height) {
    if (!state_->headerRead)
        return nullptr;
    const bool whole = interlaced() || (width >= this->width() && height >= this->height());
    raster::BitmapPtr bitmap;
    try {
        bitmap = whole ? raster::BitmapData::forOverwrite(this->width(), this->height(), true)
                       : raster::BitmapData::forOverwrite(std::max(width, 1), std::max(height, 1), true);
        if (!decodeRows(*bitmap)) {
            errorString_ = faultOf(state_->source);
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        return nullptr;
    }
    bitmap->markChanged();
    return bitmap;
}

namespace {

// The frames below hold only what outlives libpng's long jump: no object is made in them.
bool readWhole(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool readShrinking(png_structp png, int rows, raster::BilinearRowShrink& shrink) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < rows; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(shrink.nextRow()), nullptr);
        shrink.rowWritten();
    }
    // Up to IEND, as Qt's reader did: a file that ends early is refused even past its last row.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngRowDecoder::decodeRows(raster::BitmapData& target) {
    State& state = *state_;
    if (target.width() == width() && target.height() == height()) {
        std::vector<png_bytep> rows(static_cast<std::size_t>(target.height()));
        for (int y = 0; y < target.height(); ++y)
            rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(target.row(y));
        return readWhole(state.png, rows.data());
    }
    raster::BilinearRowShrink shrink(width(), height(), target);
    return readShrinking(state.png, height(), shrink);
}

} // namespace platform::services
