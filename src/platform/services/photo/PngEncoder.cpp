#include "platform/services/photo/PngEncoder.h"

#include "platform/services/photo/PngImageData.h"

#include <png.h>

#include <algorithm>
#include <new>

namespace platform::services {

namespace {

// IDAT chunks of at most this size: any reader takes them, and the file pays 12 bytes a chunk.
constexpr qsizetype IDAT_BYTES = qsizetype{1} << 20;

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

// Everything libpng may long-jump out of, in a frame that holds no object with a destructor.
bool writeImage(png_structp png, png_infop info, const raster::BitmapData& bitmap, bool opaque,
                const QByteArray& imageData, std::vector<png_text>& texts,
                const PngEncoder::Options& options) {
    if (setjmp(png_jmpbuf(png)))
        return false;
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
    // The image data is compressed on every core (PngImageData) and written as chunks of our own;
    // libpng's row writer would deflate it on one thread. IEND follows it at once, so libpng's
    // end of file, which would write an eXIf chunk it was given a second time, is never called.
    for (qsizetype at = 0; at < imageData.size(); at += IDAT_BYTES) {
        const qsizetype length = std::min<qsizetype>(IDAT_BYTES, imageData.size() - at);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(imageData.constData() + at),
                        static_cast<size_t>(length));
    }
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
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

// The file's whole size before it is written, so that it is not copied as it grows.
bool reserveFile(QByteArray& out, const QByteArray& imageData, const PngEncoder::Options& options) {
    constexpr qsizetype HEADERS = 4096;
    constexpr qsizetype CHUNK_FRAME = 12;
    qsizetype size = HEADERS + imageData.size() + (imageData.size() / IDAT_BYTES + 1) * CHUNK_FRAME +
                     options.exif.size() + CHUNK_FRAME;
    for (const PngEncoder::Text& text : options.texts)
        size += text.keyword.size() + text.utf8.size() + 5 + CHUNK_FRAME;
    try {
        out.reserve(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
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
    const QByteArray imageData = PngImageData::compress(bitmap, opaque, options.compressionLevel);
    if (imageData.isEmpty()) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    if (!reserveFile(out, imageData, options)) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBuffer, flushNothing);
    const bool written = writeImage(png, info, bitmap, opaque, imageData, texts, options);
    png_destroy_write_struct(&png, &info);
    return written ? out : QByteArray();
}

} // namespace platform::services
