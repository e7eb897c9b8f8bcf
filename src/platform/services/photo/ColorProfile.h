#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>

namespace platform::services {

// What a photo says about its colours: an embedded ICC profile (a JPEG's APP2 segments, a PNG's
// iCCP chunk, a HEIF's colr box), or the primaries and transfer curve of a HEIF's nclx colour
// description. The import turns every photo into sRGB through it with Little CMS, relative
// colorimetric with black point compensation, colours outside sRGB clipped, so a Display P3 or
// Adobe RGB photo keeps its colours on the stage and in the saved file. A photo that says
// nothing, or whose profile cannot be used, is taken as sRGB.
class ColorProfile {
public:
    // CIE 1931 xy chromaticities of the three primaries and the white point.
    struct Primaries {
        double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
    };
    // The transfer characteristics of ITU-T H.273, as nclx codes them, that take a curve of
    // their own. Every other code is read as sRGB's curve: BT.709's and BT.601's camera curves
    // (1, 6, 14, 15) too, since files tagged so are mostly sRGB pictures labelled by their
    // encoder's video defaults, and their own curve would darken every shadow; PQ and HLG
    // pictures are shown as decoded, without tone mapping.
    enum Transfer { GAMMA22 = 4, GAMMA28 = 5, LINEAR = 8, SRGB = 13 };

    // sRGB: nothing to convert.
    ColorProfile() = default;
    static ColorProfile fromIcc(QByteArray icc);
    static ColorProfile fromPrimaries(const Primaries& primaries, int transfer);

    // Whether the photo is taken as sRGB as it is.
    bool isSrgb() const;

    // In place: the bitmap's colours from this profile to sRGB, alpha kept. A profile Little
    // CMS cannot read, or one that is not of RGB data (grey and CMYK JPEGs are decoded to RGB
    // without it), leaves the bitmap as it was and returns false.
    bool convertToSrgb(raster::BitmapData& bitmap) const;

private:
    QByteArray icc_;
    bool hasPrimaries_ = false;
    Primaries primaries_{};
    int transfer_ = SRGB;
};

} // namespace platform::services
