#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

#include <lcms2.h>
#include <zlib.h>

namespace color_fixtures {

// ICC profiles built with Little CMS from their published primaries, and PNGs that carry one.

struct CurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

inline QByteArray saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline QByteArray rgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    cmsToneCurve* curves[] = {curve, curve, curve};
    return saved(cmsCreateRGBProfile(&d65, &primaries, curves));
}

// Display P3: DCI-P3's primaries, D65 white and sRGB's curve.
inline QByteArray displayP3() {
    const double srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    const Curve curve(cmsBuildParametricToneCurve(nullptr, 4, srgb));
    return rgbProfile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, curve.get());
}

// Adobe RGB (1998): its primaries, D65 white and a gamma of 563 / 256.
inline QByteArray adobeRgb() {
    const Curve curve(cmsBuildGamma(nullptr, 563.0 / 256));
    return rgbProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, curve.get());
}

inline QByteArray greyProfile() {
    const Curve curve(cmsBuildGamma(nullptr, 2.2));
    return saved(cmsCreateGrayProfile(cmsD50_xyY(), curve.get()));
}

inline void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A PNG chunk with its length and CRC.
inline QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray typed = QByteArray(type, 4) + data;
    QByteArray bytes;
    appendBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    bytes += typed;
    appendBigEndian(bytes,
                    static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                                     static_cast<uInt>(typed.size()))));
    return bytes;
}

inline QByteArray deflated(const QByteArray& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
             static_cast<uLong>(data.size()));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// An iCCP chunk whose profile is the given zlib stream.
inline QByteArray iccpChunk(const QByteArray& zlibStream) {
    return chunk("iCCP", QByteArray("photo\0\0", 7) + zlibStream);
}

// The PNG with a chunk put in right after its IHDR chunk (8 bytes of signature, 25 of IHDR),
// where a profile has to stand, before the image data.
inline QByteArray withChunkAfterHeader(const QByteArray& png, const QByteArray& chunk) {
    constexpr qsizetype AFTER_HEADER = 8 + 25;
    return png.left(AFTER_HEADER) + chunk + png.mid(AFTER_HEADER);
}

inline QByteArray withIcc(const QByteArray& png, const QByteArray& icc) {
    return withChunkAfterHeader(png, iccpChunk(deflated(icc)));
}

} // namespace color_fixtures
