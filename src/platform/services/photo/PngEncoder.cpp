#include "platform/services/photo/PngEncoder.h"

#include <png.h>

#include <bit>
#include <new>

namespace platform::services {

namespace {

// libpng reports a fault by calling this, which must not return; its messages are not shown,
// a failed encoding is reported by the caller.
[[noreturn]] void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void appendToBuffer(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Outside the handler: libpng leaves by a long jump, which must not cross a live exception.
    if (!appended)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// The rows are handed to libpng as the bitmap holds them, 0xAARRGGBB words, and libpng turns
// their bytes into RGB or RGBA order on the way out.
void setPixelLayout(png_structp png, bool opaque) {
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
        else
            png_set_swap_alpha(png);
    }
}

// Everything libpng may long-jump out of, in a frame that holds no object with a destructor.
bool writeImage(png_structp png, png_infop info, const raster::BitmapData& bitmap, bool opaque,
                const PngEncoder::Options& options, std::vector<png_text>& texts) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, options.compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
                 static_cast<png_uint_32>(bitmap.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (!options.exif.isEmpty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(options.exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(options.exif.constData())));
    if (!texts.empty())
        png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_write_info(png, info);
    setPixelLayout(png, opaque);
    for (int y = 0; y < bitmap.height(); ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.row(y)));
    // Without the info: libpng 1.6.39 writes an eXIf chunk it was given a second time, after the
    // image data, where readers take it for another photo's.
    png_write_end(png, nullptr);
    return true;
}

png_text textChunk(const PngEncoder::Text& text) {
    png_text chunk{};
    chunk.compression = PNG_ITXT_COMPRESSION_NONE;
    chunk.key = const_cast<char*>(text.keyword.constData());
    chunk.text = const_cast<char*>(text.utf8.constData());
    chunk.itxt_length = static_cast<size_t>(text.utf8.size());
    chunk.lang = const_cast<char*>("");
    chunk.lang_key = const_cast<char*>("");
    return chunk;
}

} // namespace

QByteArray PngEncoder::encode(const raster::BitmapData& bitmap, bool opaque, const Options& options) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    QByteArray out;
    std::vector<png_text> texts;
    for (const Text& text : options.texts)
        texts.push_back(textChunk(text));
    png_set_write_fn(png, &out, appendToBuffer, flushNothing);
    const bool written = writeImage(png, info, bitmap, opaque, options, texts);
    png_destroy_write_struct(&png, &info);
    return written ? out : QByteArray();
}

} // namespace platform::services
