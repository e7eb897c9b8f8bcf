/*
 * Checks that photos come out in sRGB whichever way their file describes its colours. Four flat
 * swatches are encoded with a profile or a coded description, decoded by PhotoDecoder, and
 * compared with values worked out beforehand; a description that cannot be used leaves the colours
 * as they are. Further tests take the two parts underneath by themselves: ColorProfile, which
 * converts a bitmap in place, and PngIccChunk, which finds and inflates a PNG's profile.
 */
#include "ColorFixtures.h"
#include "HeifFixtures.h"
#include "JpegFixtures.h"
#include "PhotoFixtures.h"

#include "platform/services/photo/ColorProfile.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PngIccChunk.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace color_fixtures;
using namespace heif_fixtures;
using namespace photo_fixtures;
using platform::services::ColorProfile;
using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::PngIccChunk;

// Four flat quarters of these colours, read at their centres.
constexpr QRgb PURE_RED = 0xFF0000;
constexpr QRgb BROWN = 0x804020;     // 128 64 32
constexpr QRgb SEA_GREEN = 0x40A060; // 64 160 96
constexpr QRgb VIOLET = 0x283CC8;    // 40 60 200

QImage swatches() {
    return quarters(64, 48, PURE_RED, BROWN, SEA_GREEN, VIOLET);
}

// What the colours become in sRGB, from Little CMS's own calculator on the fixtures' profiles
// (saved to files), relative colorimetric with black point compensation, clipped and rounded:
//   printf '255 0 0\n128 64 32\n64 160 96\n40 60 200\n' |
//       transicc -t1 -b -s -q -n -i displayP3.icc -o '*sRGB'
// The pure red and the sea green lie outside sRGB, so they clip.
struct Expected {
    QRgb red, brown, seaGreen, violet;
};
// Brown 128 64 32 becomes 138 59 21: the same numbers mean a stronger colour in Display P3, so
// sRGB needs its channels further apart. The red of the sea green would fall below 0 and is
// clipped there.
constexpr Expected FROM_DISPLAY_P3{0xFF0000, 0x8A3B15, 0x00A359, 0x223DD0};
constexpr Expected FROM_ADOBE_RGB{0xFF0000, 0x923E17, 0x00A15C, 0x1539CD};
// For files without a usable profile, or already described as sRGB: their values pass through as
// they stand.
constexpr Expected UNCHANGED{PURE_RED, BROWN, SEA_GREEN, VIOLET};

// A failed ASSERT leaves only this helper, so one photo that does not decode still lets the caller
// go on to its next case.
void expectSwatches(DecodedPhoto decoded, const Expected& expected, int tolerance) {
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    const raster::BitmapPtr photo = decoded.takeUpright();
    ASSERT_TRUE(photo);
    const auto expectNear = [&](int x, int y, QRgb colour) {
        EXPECT_TRUE(near(photo->getPixel(x, y), 0xFF000000u | colour, tolerance))
            << std::hex << "at " << std::dec << x << "," << y << std::hex << ": 0x" << photo->getPixel(x, y)
            << ", expected 0x" << colour;
    };
    // Each quarter is 32 by 24 pixels, so its centre lies 16 across and 12 down from its corner,
    // away from the borders where lossy coding mixes neighbouring colours.
    expectNear(16, 12, expected.red);
    expectNear(48, 12, expected.brown);
    expectNear(16, 36, expected.seaGreen);
    expectNear(48, 36, expected.violet);
}

// A Display P3 description with one code no standard defines (1026 is past every table). libheif
// refuses it, so the photo counts as undescribed; under the sanitizers the leak check also sees
// that the refused description libheif allocated is freed.
QByteArray badNclx(NclxField field) {
    // Encoded with a valid description first, then patched in one field, so the other codes keep
    // their Display P3 values and the refusal rests on that field alone.
    return withNclxCode(encodeHeif(swatches(), describedBy(Codec::HEVC, {}, DISPLAY_P3_NCLX)), field, 1026);
}

struct CarrierCase {
    const char* name;
    // A function, so that the file is encoded only when its case runs, after the check that the
    // codec has an encoder.
    std::function<QByteArray()> bytes;
    Expected expected;
    // Empty for files any build can write; the codec it needs otherwise.
    std::optional<Codec> codec;
};

TEST(ColorProfileTest, WideGamutPhotosComeOutInSrgbWhateverCarriesTheirProfile) {
    const CarrierCase cases[] = {
        {"PNG with a Display P3 iCCP chunk", [] { return withIcc(encode(swatches(), "png"), displayP3()); },
         FROM_DISPLAY_P3, std::nullopt},
        {"PNG with an Adobe RGB iCCP chunk", [] { return withIcc(encode(swatches(), "png"), adobeRgb()); },
         FROM_ADOBE_RGB, std::nullopt},
        {"JPEG with Display P3 APP2 segments",
         [] { return jpeg_fixtures::writeJpeg(swatches(), jpeg_fixtures::withIcc(displayP3(), 100)); },
         FROM_DISPLAY_P3, std::nullopt},
        {"JPEG with Adobe RGB APP2 segments",
         [] { return jpeg_fixtures::writeJpeg(swatches(), jpeg_fixtures::withIcc(adobeRgb(), 100)); },
         FROM_ADOBE_RGB, std::nullopt},
        {"HEIC with a Display P3 colr profile",
         [] { return encodeHeif(swatches(), describedBy(Codec::HEVC, displayP3())); }, FROM_DISPLAY_P3,
         Codec::HEVC},
        {"HEIC with an Adobe RGB colr profile",
         [] { return encodeHeif(swatches(), describedBy(Codec::HEVC, adobeRgb())); }, FROM_ADOBE_RGB,
         Codec::HEVC},
        {"HEIC with a Display P3 nclx description",
         [] { return encodeHeif(swatches(), describedBy(Codec::HEVC, {}, DISPLAY_P3_NCLX)); },
         FROM_DISPLAY_P3, Codec::HEVC},
        {"AVIF with a Display P3 nclx description",
         [] { return encodeHeif(swatches(), describedBy(Codec::AV1, {}, DISPLAY_P3_NCLX)); }, FROM_DISPLAY_P3,
         Codec::AV1},
        {"HEIC with both, the profile first",
         [] { return encodeHeif(swatches(), describedBy(Codec::HEVC, adobeRgb(), DISPLAY_P3_NCLX)); },
         FROM_ADOBE_RGB, Codec::HEVC},
        {"HEIC with an sRGB nclx description",
         [] { return encodeHeif(swatches(), describedBy(Codec::HEVC, {}, SRGB_NCLX)); }, UNCHANGED,
         Codec::HEVC},
        {"HEIC whose nclx description has colour primaries H.273 does not define",
         [] { return badNclx(NclxField::Primaries); }, UNCHANGED, Codec::HEVC},
        {"HEIC whose nclx description has a transfer curve H.273 does not define",
         [] { return badNclx(NclxField::Transfer); }, UNCHANGED, Codec::HEVC},
        {"HEIC whose nclx description has a matrix H.273 does not define",
         [] { return badNclx(NclxField::Matrix); }, UNCHANGED, Codec::HEVC},
        {"PNG without a profile", [] { return encode(swatches(), "png"); }, UNCHANGED, std::nullopt},
        {"PNG whose profile is no ICC profile",
         [] { return withIcc(encode(swatches(), "png"), QByteArray(600, 'x')); }, UNCHANGED, std::nullopt},
        {"PNG with a grey profile", [] { return withIcc(encode(swatches(), "png"), greyProfile()); },
         UNCHANGED, std::nullopt},
        {"PNG whose profile chunk is damaged",
         [] {
             // Cutting nine bytes removes the zlib stream's four-byte checksum and some data
             // before it. The chunk's length and CRC are computed after the cut, so the PNG
             // structure stays valid and only the inflating can fail.
             return withChunkAfterHeader(encode(swatches(), "png"),
                                         iccpChunk(deflated(displayP3()).chopped(9)));
         },
         UNCHANGED, std::nullopt},
    };
    for (const CarrierCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing encoder counts as a failure, not a skip, so lost coverage is noticed; the
        // remaining cases still run.
        if (c.codec && !canEncode(*c.codec)) {
            ADD_FAILURE() << "this libheif has no " << nameOf(*c.codec) << " encoder; the case did not run";
            continue;
        }
        const QByteArray bytes = c.bytes();
        ASSERT_FALSE(bytes.isEmpty());
        // Within 2 levels for the lossy carriers too: flat swatches at high quality lose less.
        expectSwatches(PhotoDecoder::decode(bytes, 1024, 768), c.expected, 2);
    }
}

TEST(ColorProfileTest, ConvertsInPlaceKeepingAlphaAndTakesNothingAsSrgb) {
    raster::BitmapData bitmap(2, 1);
    // Half-transparent brown must become 0x808A3B15, the same colour as opaque brown: the channels
    // are straight, not premultiplied, and are converted without regard to alpha.
    bitmap.setPixel(0, 0, 0x80804020);
    bitmap.setPixel(1, 0, 0x00FF0000);
    ASSERT_TRUE(ColorProfile::fromIcc(displayP3()).convertToSrgb(bitmap));
    EXPECT_TRUE(near(bitmap.getPixel(0, 0), 0x808A3B15, 1));
    // Colour under zero alpha cannot be seen, so only the alpha is checked.
    EXPECT_EQ(bitmap.getPixel(1, 0) >> 24, 0u);

    // The eight numbers are x and y for red, green, blue and white, and the last argument is the
    // H.273 transfer code. With sRGB's primaries, code 13 and the BT.709 label 1 both count as
    // sRGB, while the linear code 8 does not; other primaries do not either, even with code 13.
    const struct {
        const char* name;
        ColorProfile profile;
        bool srgb;
    } cases[] = {
        {"none", ColorProfile(), true},
        {"sRGB's primaries and curve",
         ColorProfile::fromPrimaries({0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290}, 13), true},
        {"sRGB's primaries, labelled with BT.709's curve",
         ColorProfile::fromPrimaries({0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290}, 1), true},
        {"sRGB's primaries with a linear curve",
         ColorProfile::fromPrimaries({0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290}, 8), false},
        {"Display P3's primaries",
         ColorProfile::fromPrimaries({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290}, 13), false},
        {"an ICC profile", ColorProfile::fromIcc(adobeRgb()), false},
        {"an empty ICC profile", ColorProfile::fromIcc({}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.profile.isSrgb(), c.srgb);
    }
}

TEST(PngIccChunkTest, FindsTheProfileBeforeTheImageDataOnly) {
    const QByteArray png = encode(flat(4, 4, 0x336699), "png");
    // Built once, and this copy is both embedded and compared: an ICC header holds its creation
    // time, so a second build could differ.
    const QByteArray profile = displayP3();
    // A chunk that inflates past the limit: 17 MB of zeros deflate to a few kilobytes.
    const QByteArray bomb = deflated(QByteArray(PngIccChunk::MAX_PROFILE_BYTES + 1024, '\0'));
    // A chunk starts with a four-byte length before its type, so stepping back 4 from "IEND" gives
    // the place between the image data and the end chunk.
    const qsizetype end = png.indexOf("IEND") - 4;
    // An empty expected value means that no profile may be returned. In the case cut to 60 bytes,
    // 33 go to the signature and IHDR and 8 to the length and type of iCCP, which leaves 19 bytes
    // of data where the chunk announces far more.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"a profile after the header", withIcc(png, profile), profile},
        {"no profile", png, {}},
        {"a profile after the image data", png.left(end) + iccpChunk(deflated(profile)) + png.mid(end), {}},
        {"a profile inflating past the limit", withChunkAfterHeader(png, iccpChunk(bomb)), {}},
        {"a cut zlib stream", withChunkAfterHeader(png, iccpChunk(deflated(profile).left(40))), {}},
        {"no profile name",
         withChunkAfterHeader(png, chunk("iCCP", QByteArray("\0\0", 2) + deflated(profile))),
         {}},
        {"a chunk longer than the file", withIcc(png, profile).left(60), {}},
        {"no PNG", QByteArray("iCCP"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null and an empty QByteArray compare equal, so either will do where no profile is
        // expected.
        EXPECT_EQ(PngIccChunk::read(c.bytes), c.expected);
    }
}

} // namespace
