#include "platform/services/photo/JpegEncoder.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::services {

namespace {

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's default ends the program; a failed encoding is reported by the caller instead.
[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

void silence(j_common_ptr) {}

// One row as RGB, each pixel laid on white by its alpha.
void toRgbOnWhite(const std::uint32_t* row, int width, JSAMPLE* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        const unsigned alpha = pixel >> 24;
        for (int shift = 16, c = 0; shift >= 0; shift -= 8, ++c) {
            const unsigned value = (pixel >> shift) & 0xFF;
            out[3 * x + c] = static_cast<JSAMPLE>((value * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
}

void setChroma(jpeg_compress_struct& info, JpegEncoder::Chroma chroma) {
    const int factor = chroma == JpegEncoder::Chroma::Subsampled420 ? 2 : 1;
    info.comp_info[0].h_samp_factor = factor;
    info.comp_info[0].v_samp_factor = factor;
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
}

// Everything libjpeg may long-jump out of, in a frame that holds no object with a destructor.
bool compress(jpeg_compress_struct& info, Errors& errors, const raster::BitmapData& bitmap,
              const JpegEncoder::Options& options, JSAMPLE* row, unsigned char** out, unsigned long* size) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(bitmap.width());
    info.image_height = static_cast<JDIMENSION>(bitmap.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    setChroma(info, options.chroma);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    if (!options.exifApp1.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(options.exifApp1.constData()),
                          static_cast<unsigned int>(options.exifApp1.size()));
    while (info.next_scanline < info.image_height) {
        toRgbOnWhite(bitmap.row(static_cast<int>(info.next_scanline)), bitmap.width(), row);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

QByteArray JpegEncoder::encode(const raster::BitmapData& bitmap, const Options& options) {
    // A segment's length field counts itself and fits in 16 bits.
    if (bitmap.width() <= 0 || bitmap.height() <= 0 || options.exifApp1.size() > 0xFFFF - 2)
        return {};
    std::vector<JSAMPLE> row(static_cast<std::size_t>(bitmap.width()) * 3);
    jpeg_compress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave;
    errors.manager.output_message = silence;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool written = compress(info, errors, bitmap, options, row.data(), &out, &size);
    jpeg_destroy_compress(&info);
    // libjpeg's buffer, freed also when the copy cannot get its memory.
    const std::unique_ptr<unsigned char, decltype(&std::free)> buffer(out, &std::free);
    if (!written || !out)
        return {};
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
}

} // namespace platform::services
