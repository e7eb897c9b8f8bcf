#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace jpeg_fixtures {

// JPEG files written with libjpeg itself, for what Qt's writer cannot make: CMYK and YCCK
// files, progressive files with a scan script of the test's own, other chroma sampling and
// restart markers.

struct JpegOptions {
    // How the file stores the picture: JCS_YCbCr, or JCS_CMYK / JCS_YCCK for four channels.
    J_COLOR_SPACE stored = JCS_YCbCr;
    // libjpeg's standard progressive script of ten scans.
    bool simpleProgression = false;
    // A script of the test's own, when not empty.
    std::vector<jpeg_scan_info> scans;
    int quality = 90;
    // An ICC profile for APP2 segments, when not empty.
    QByteArray icc;
    // The luma's sampling factors of a YCbCr file against the chroma's 1 × 1: 2 × 2 is 4:2:0.
    int lumaHorizontal = 2;
    int lumaVertical = 2;
    // A restart marker after every this many rows of blocks; 0 writes none.
    int restartRows = 0;
};

inline JpegOptions storedAs(J_COLOR_SPACE space) {
    JpegOptions options;
    options.stored = space;
    return options;
}

inline JpegOptions withIcc(QByteArray icc, int quality) {
    JpegOptions options;
    options.icc = std::move(icc);
    options.quality = quality;
    return options;
}

inline JpegOptions progressive() {
    JpegOptions options;
    options.simpleProgression = true;
    return options;
}

inline JpegOptions withScans(std::vector<jpeg_scan_info> scans) {
    JpegOptions options;
    options.scans = std::move(scans);
    return options;
}

// Four-channel files take the image's red, green and blue as C, M and Y the way Adobe's
// encoders store them, inverted, with no black (K 255, inverted): a reader gives the colours
// back.
inline QByteArray writeJpeg(const QImage& image, const JpegOptions& options = {}) {
    const bool fourChannels = options.stored == JCS_CMYK || options.stored == JCS_YCCK;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = fourChannels ? 4 : 3;
    info.in_color_space = fourChannels ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, options.stored);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.stored == JCS_YCbCr) {
        info.comp_info[0].h_samp_factor = options.lumaHorizontal;
        info.comp_info[0].v_samp_factor = options.lumaVertical;
    }
    info.restart_in_rows = options.restartRows;
    if (options.simpleProgression)
        jpeg_simple_progression(&info);
    if (!options.scans.empty()) {
        info.scan_info = options.scans.data();
        info.num_scans = static_cast<int>(options.scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    if (!options.icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(options.icc.constData()),
                               static_cast<unsigned int>(options.icc.size()));
    std::vector<unsigned char> row(static_cast<std::size_t>(rgb.width()) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const uchar* in = rgb.constScanLine(static_cast<int>(info.next_scanline));
        for (int x = 0; x < rgb.width(); ++x)
            for (int c = 0; c < info.input_components; ++c)
                row[x * info.input_components + c] = c < 3 ? in[3 * x + c] : 255;
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// A valid script that spends libjpeg's every means: the DC and AC coefficients of each of three
// components sent in `bits` + 1 steps of successive approximation, each a scan of its own.
inline std::vector<jpeg_scan_info> deepApproximation(int bits) {
    std::vector<jpeg_scan_info> scans;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, bits});
    for (int c = 0; c < 3; ++c)
        scans.push_back({1, {c, 0, 0, 0}, 1, 63, 0, bits});
    for (int bit = bits; bit > 0; --bit) {
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, bit, bit - 1});
        for (int c = 0; c < 3; ++c)
            scans.push_back({1, {c, 0, 0, 0}, 1, 63, bit, bit - 1});
    }
    return scans;
}

// The file with its last scan (from its start-of-scan marker to the end marker) sent again
// `times` more times: libjpeg reads each copy as a further refinement of the same coefficients,
// a whole pass over the picture each.
inline QByteArray withLastScanRepeated(const QByteArray& jpeg, int times) {
    const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(lastScan, jpeg.size() - 2 - lastScan);
    QByteArray result = jpeg.chopped(2);
    for (int i = 0; i < times; ++i)
        result += scan;
    return result + "\xFF\xD9";
}

} // namespace jpeg_fixtures
