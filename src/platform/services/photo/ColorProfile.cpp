/*
 * Converts a bitmap's pixels to sRGB with Little CMS. A profile holds either ICC bytes or
 * primaries with a transfer code, and the ICC bytes win when present. convertToSrgb() first asks
 * isSrgb() whether there is anything to do, then opens or builds a source profile and runs each
 * row through one transform. The Little CMS handles sit in owning pointers, so every early return
 * frees them.
 */
#include "platform/services/photo/ColorProfile.h"

#include <bit>
#include <cmath>
#include <memory>

#include <lcms2.h>

namespace platform::services {

namespace {

// The bitmap's 0xAARRGGBB words as bytes in memory.
const cmsUInt32Number PIXEL_FORMAT = std::endian::native == std::endian::little ? TYPE_BGRA_8 : TYPE_ARGB_8;

// sRGB's primaries and white point (IEC 61966-2-1), to tell a description that needs nothing.
constexpr ColorProfile::Primaries SRGB_PRIMARIES{0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
// The largest difference per coordinate that still counts as equal. It absorbs rounding in a file
// (0.3127 against 0.31271), while Display P3's red x of 0.680 is 0.040 away from sRGB's 0.640 and
// counts as different.
constexpr double SAME_CHROMATICITY = 0.001;

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

struct CurveFreer {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFreer>;

bool samePrimaries(const ColorProfile::Primaries& a, const ColorProfile::Primaries& b) {
    const double pairs[][2] = {{a.redX, b.redX},     {a.redY, b.redY},    {a.greenX, b.greenX},
                               {a.greenY, b.greenY}, {a.blueX, b.blueX},  {a.blueY, b.blueY},
                               {a.whiteX, b.whiteX}, {a.whiteY, b.whiteY}};
    for (const auto& pair : pairs)
        if (std::abs(pair[0] - pair[1]) > SAME_CHROMATICITY)
            return false;
    return true;
}

// Must name the same codes as the cases of curveFor(): a code with a curve there but missing here
// would let isSrgb() skip its conversion.
bool hasOwnCurve(int transfer) {
    return transfer == ColorProfile::GAMMA22 || transfer == ColorProfile::GAMMA28 ||
           transfer == ColorProfile::LINEAR;
}

Curve curveFor(int transfer) {
    switch (transfer) {
    case ColorProfile::GAMMA22:
        return Curve(cmsBuildGamma(nullptr, 2.2));
    case ColorProfile::GAMMA28:
        return Curve(cmsBuildGamma(nullptr, 2.8));
    case ColorProfile::LINEAR:
        return Curve(cmsBuildGamma(nullptr, 1.0));
    default: {
        // IEC 61966-2-1: Y = ((X + 0.055) / 1.055)^2.4 above 0.04045, X / 12.92 below.
        const double srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        // Type 4 takes its parameters as gamma, a, b, c, d: (aX + b)^gamma from d upwards, cX
        // below. X = 0.5 gives (0.555 / 1.055)^2.4, about 0.214; X = 0.04 lies on the straight
        // part and gives about 0.0031.
        return Curve(cmsBuildParametricToneCurve(nullptr, 4, srgb));
    }
    }
}

Profile profileFromPrimaries(const ColorProfile::Primaries& p, int transfer) {
    const cmsCIExyY white{p.whiteX, p.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries{
        {p.redX, p.redY, 1.0}, {p.greenX, p.greenY, 1.0}, {p.blueX, p.blueY, 1.0}};
    const Curve curve = curveFor(transfer);
    if (!curve)
        return nullptr;
    // One curve serves all three channels. The profile stores copies, so the curve can be freed on
    // return.
    cmsToneCurve* curves[] = {curve.get(), curve.get(), curve.get()};
    return Profile(cmsCreateRGBProfile(&white, &primaries, curves));
}

} // namespace

ColorProfile ColorProfile::fromIcc(QByteArray icc) {
    ColorProfile profile;
    profile.icc_ = std::move(icc);
    return profile;
}

ColorProfile ColorProfile::fromPrimaries(const Primaries& primaries, int transfer) {
    ColorProfile profile;
    profile.hasPrimaries_ = true;
    profile.primaries_ = primaries;
    profile.transfer_ = transfer;
    return profile;
}

bool ColorProfile::isSrgb() const {
    if (!icc_.isEmpty())
        return false;
    // With sRGB's primaries, code 1 needs no conversion because it is read as sRGB's curve, but
    // LINEAR does.
    return !hasPrimaries_ || (samePrimaries(primaries_, SRGB_PRIMARIES) && !hasOwnCurve(transfer_));
}

bool ColorProfile::convertToSrgb(raster::BitmapData& bitmap) const {
    if (isSrgb())
        return true;
    const Profile source =
        icc_.isEmpty()
            ? profileFromPrimaries(primaries_, transfer_)
            : Profile(cmsOpenProfileFromMem(icc_.constData(), static_cast<cmsUInt32Number>(icc_.size())));
    // Checked before the transform is made, because PIXEL_FORMAT describes RGB pixels and would
    // not fit a grey or CMYK profile.
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return false;
    const Profile srgb(cmsCreate_sRGBProfile());
    // COPY_ALPHA carries the alpha byte through, which Little CMS otherwise leaves unwritten.
    const Transform transform(cmsCreateTransform(source.get(), PIXEL_FORMAT, srgb.get(), PIXEL_FORMAT,
                                                 INTENT_RELATIVE_COLORIMETRIC,
                                                 cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA));
    if (!transform)
        return false;
    // Each row is its own input and output, which works because both sides use the same pixel
    // format. Going by row(y) makes no assumption about how rows follow each other in memory.
    for (int y = 0; y < bitmap.height(); ++y)
        cmsDoTransform(transform.get(), bitmap.row(y), bitmap.row(y),
                       static_cast<cmsUInt32Number>(bitmap.width()));
    bitmap.markChanged();
    return true;
}

} // namespace platform::services
