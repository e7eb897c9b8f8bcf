/*
 * Checks the import of PNG files by generating them with libpng and comparing what PhotoDecoder
 * and PngRowDecoder make of them with a reference. writePng() stores the values of sample() in a
 * chosen colour type, bit depth and set of extras. Where Qt's reader is a fit reference,
 * importThroughQt() decodes the same bytes whole and resamples them; elsewhere sample() itself
 * gives the expected pixels. Damaged files are made by cutting or editing a good one, with the CRC
 * recomputed where the error should come from a later stage.
 */
#include "PhotoFixtures.h"

#include "platform/services/photo/ImageReaderDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PngRowDecoder.h"
#include "raster/ResampleBilinear.h"

#include <QColorSpace>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

using namespace photo_fixtures;
using platform::services::DecodedPhoto;
using platform::services::ImageReaderDecoder;
using platform::services::PhotoDecoder;
using platform::services::PngRowDecoder;

// A stage whose fitted size has a shorter side of 640 (the least the import makes).
constexpr int STAGE_WIDTH = 700;
constexpr int STAGE_HEIGHT = 700;
// Fitting 1000 x 900 into the 700 x 700 stage would give 700 x 630; the shorter side falls under
// 640, so the import makes the picture 640 high instead.
constexpr int WIDTH = 1000;
constexpr int HEIGHT = 900;

// What a generated PNG carries beside its pixels.
enum Extra : unsigned {
    PLAIN = 0,
    TRANSPARENCY_KEY = 1, // a tRNS chunk: alphas per palette entry, or one colour made clear
    INTERLACED = 2,
    LINEAR_GAMMA = 4, // a gAMA chunk of 1.0, which the import does not apply
};

// How a generated PNG is stored.
struct Layout {
    const char* name;
    int colorType;
    int bitDepth;
    unsigned extras;

    bool has(Extra extra) const { return (extras & extra) != 0; }
};

int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Sample c of pixel (x, y), 0 to 2^depth − 1: smooth ramps with fine noise on top, so that a
// shrink that reads the wrong rows or columns shows; every 7th pixel takes the keyed colour 0.
std::uint32_t sample(int x, int y, int c, int depth) {
    if ((x + 3 * y) % 7 == 0)
        return 0;
    // Ramp and noise are reduced modulo 2^depth, so pixels outside the 7-step pattern can come to
    // 0 as well. Example at depth 8, x = 1, y = 0, c = 0: ramp is 37, noise % 4096 is 3827, and
    // 3864 % 256 gives 24.
    const std::uint32_t top = (1u << depth) - 1;
    const std::uint32_t noise =
        (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u ^ std::uint32_t(c) * 97u) >> 7;
    // The slopes differ by channel, x + 3y for c = 0 but 2x + 2y for c = 1, so that swapped
    // channels show.
    const std::uint32_t ramp = std::uint32_t((x * (c + 1) + y * (3 - c % 3)) * 37);
    return (ramp + noise % 4096) % (top + 1);
}

QByteArray writePng(const Layout& layout, int width, int height, const QByteArray& iccProfile = {}) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it must be set before the calls
    // that can fail. The test is then marked as failed and gets an empty array.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "the test PNG could not be written";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), qsizetype(length));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.bitDepth, layout.colorType,
                 layout.has(INTERLACED) ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    const int entries = 1 << layout.bitDepth;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Runs for palette pictures alone; for the rest both vectors stay empty, which steers the PLTE
    // and tRNS calls below. Entry 0 is (0, 255, 0) with alpha 0, entry 1 is (67, 254, 29) with
    // alpha 41.
    for (int i = 0; i < entries && layout.colorType == PNG_COLOR_TYPE_PALETTE; ++i) {
        palette.push_back({png_byte(i * 67 % 256), png_byte(255 - i), png_byte(i * 29 % 256)});
        alphas.push_back(png_byte(i * 41 % 256));
    }
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (layout.has(TRANSPARENCY_KEY)) {
        // Serves grey and RGB: all channels 0, which is what sample() gives every 7th pixel.
        // Palette files go by their alphas instead.
        png_color_16 key{};
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(), int(alphas.size()), &key);
    }
    if (layout.has(LINEAR_GAMMA))
        png_set_gAMA(png, info, 1.0);
    if (!iccProfile.isEmpty())
        png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(iccProfile.constData()),
                     png_uint_32(iccProfile.size()));
    png_write_info(png, info);
    const int channels = channelsOf(layout.colorType);
    // Rounded up to whole bytes, since packed samples share bytes within a row: 1000 one-bit
    // samples take 125.
    const std::size_t rowBytes = (std::size_t(width) * channels * layout.bitDepth + 7) / 8;
    // The rows must start as zeros, because samples under 8 bits are ORed into place.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                            std::vector<png_byte>(rowBytes));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::uint32_t v = sample(x, y, c, layout.bitDepth);
                const std::size_t bit = (std::size_t(x) * channels + c) * layout.bitDepth;
                png_byte* at = rows[std::size_t(y)].data() + bit / 8;
                if (layout.bitDepth == 16) {
                    at[0] = png_byte(v >> 8);
                    at[1] = png_byte(v);
                } else if (layout.bitDepth == 8) {
                    at[0] = png_byte(v);
                } else {
                    // Packed samples fill a byte from its high bits down. With depth 2, one
                    // channel and x = 5, bit is 10, so the sample lands in byte 1, shifted left by
                    // 8 - 2 - 2 = 4.
                    at[0] |= png_byte(v << (8 - layout.bitDepth - bit % 8));
                }
            }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes whole rows even for an interlaced file and makes the seven Adam7 passes over them
    // itself; hence all rows are kept in memory first.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the import made of a PNG when Qt's reader decoded it whole: that picture resampled to
// the fitted size.
raster::BitmapPtr importThroughQt(const QByteArray& png, int width, int height) {
    ImageReaderDecoder decoder(png, PhotoDecoder::MAX_PIXELS);
    if (!decoder.readHeader())
        return nullptr;
    raster::BitmapPtr whole = decoder.read();
    return whole ? raster::resampleBilinear(*whole, width, height) : nullptr;
}

// The first pixel off by more than one in any channel, or a note that the sizes differ.
std::string firstDifference(const raster::BitmapData& actual, const raster::BitmapData& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!near(actual.getPixel(x, y), expected.getPixel(x, y), 1))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.getPixel(x, y), 8, 16, QChar('0'))
                    .arg(expected.getPixel(x, y), 8, 16, QChar('0'))
                    .toStdString();
    return {};
}

TEST(PngRowDecoder, ImportsEveryColourTypeAsQtsWholeDecodeShrunk) {
    const Layout layouts[] = {
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, PLAIN},
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, PLAIN},
        {"RGB 16", PNG_COLOR_TYPE_RGB, 16, PLAIN},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, PLAIN},
        {"RGB 8 with a clear colour", PNG_COLOR_TYPE_RGB, 8, TRANSPARENCY_KEY},
        {"palette 8 with alphas", PNG_COLOR_TYPE_PALETTE, 8, TRANSPARENCY_KEY},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, PLAIN},
        {"palette 1 with alphas", PNG_COLOR_TYPE_PALETTE, 1, TRANSPARENCY_KEY},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, PLAIN},
        {"grey 2", PNG_COLOR_TYPE_GRAY, 2, PLAIN},
        {"grey 4 with a clear level", PNG_COLOR_TYPE_GRAY, 4, TRANSPARENCY_KEY},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, PLAIN},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, PLAIN},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PLAIN},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, PLAIN},
        {"RGB 8 with a linear gamma", PNG_COLOR_TYPE_RGB, 8, LINEAR_GAMMA},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, INTERLACED},
        {"palette 2 interlaced", PNG_COLOR_TYPE_PALETTE, 2, TRANSPARENCY_KEY | INTERLACED},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QByteArray png = writePng(layout, WIDTH, HEIGHT);
        DecodedPhoto photo = PhotoDecoder::decode(png, STAGE_WIDTH, STAGE_HEIGHT);
        ASSERT_TRUE(photo.isValid()) << photo.errorString().toStdString();
        EXPECT_EQ(photo.width(), WIDTH);
        EXPECT_EQ(photo.height(), HEIGHT);
        const raster::BitmapPtr imported = photo.takeUpright();
        ASSERT_TRUE(imported);
        // The reference takes its size from the photo, so comparing the two sizes cannot catch a
        // wrongly fitted one; the check for 640 does that for the height.
        const raster::BitmapPtr expected = importThroughQt(png, photo.uprightWidth(), photo.uprightHeight());
        ASSERT_TRUE(expected);
        EXPECT_EQ(expected->height(), 640);
        EXPECT_EQ(firstDifference(*imported, *expected), "");
    }
}

// Qt's reader makes noise of a 16-bit RGB picture with a clear colour (alphas of 0 to 15 all
// over), so that one is checked against its samples: the clear colour transparent, every other
// pixel opaque with its samples rounded to 8 bits.
TEST(PngRowDecoder, MakesOnlyTheClearColourOfASixteenBitPictureTransparent) {
    constexpr int width = 64, height = 48;
    // A 4000 x 4000 stage is larger than the picture, so nothing is resampled and each pixel can
    // be compared with its own samples.
    DecodedPhoto photo = PhotoDecoder::decode(
        writePng({"RGB 16", PNG_COLOR_TYPE_RGB, 16, TRANSPARENCY_KEY}, width, height), 4000, 4000);
    ASSERT_TRUE(photo.isValid()) << photo.errorString().toStdString();
    const raster::BitmapPtr bitmap = photo.takeUpright();
    ASSERT_TRUE(bitmap);
    // Rounds v * 255 / 65535 to the nearest whole number: 128 gives 0 and 129 gives 1. The largest
    // sum, 65535 * 255 + 32767, still fits in 32 bits.
    const auto eightBits = [](std::uint32_t v) { return (v * 255 + 32767) / 65535; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = sample(x, y, 0, 16), g = sample(x, y, 1, 16), b = sample(x, y, 2, 16);
            const std::uint32_t pixel = bitmap->getPixel(x, y);
            // Decided by the samples and not by position, as any pixel with three zero samples
            // matches the key. Only its alpha is checked, since the colour of a clear pixel does
            // not show.
            if (r == 0 && g == 0 && b == 0)
                EXPECT_EQ(pixel >> 24, 0u) << x << ", " << y;
            else
                EXPECT_TRUE(
                    near(pixel, 0xFF000000u | eightBits(r) << 16 | eightBits(g) << 8 | eightBits(b), 1))
                    << x << ", " << y << ": " << std::hex << pixel;
        }
}

TEST(PngRowDecoder, HoldsTheFullSizeOnlyForAnInterlacedFile) {
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "sequential");
        PngRowDecoder decoder(
            writePng({"RGB 8", PNG_COLOR_TYPE_RGB, 8, interlaced ? INTERLACED : PLAIN}, 300, 200));
        ASSERT_TRUE(decoder.readHeader());
        EXPECT_EQ(decoder.interlaced(), interlaced);
        // A sequential file comes back already shrunk to 150 x 100. Adam7 spreads the picture over
        // seven passes, so for an interlaced file the decoder returns all 300 x 200 pixels and
        // leaves the shrinking to its caller.
        const raster::BitmapPtr bitmap = decoder.read(150, 100);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width(), interlaced ? 300 : 150);
        EXPECT_EQ(bitmap->height(), interlaced ? 200 : 100);
    }
}

TEST(PngRowDecoder, HandsOverTheEmbeddedProfileUnapplied) {
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(profile.isEmpty());
    const Layout layout{"RGB 8", PNG_COLOR_TYPE_RGB, 8, PLAIN};
    PngRowDecoder tagged(writePng(layout, 40, 30, profile));
    ASSERT_TRUE(tagged.readHeader());
    EXPECT_EQ(tagged.iccProfile(), profile);
    const raster::BitmapPtr pixels = tagged.read(40, 30);
    ASSERT_TRUE(pixels);
    // Pixel (1, 0) is off the 7-step pattern, so it has a real colour, (24, 61, 97). Reading at
    // the file's own size allows an exact match, which a colour conversion would break.
    const std::uint32_t r = sample(1, 0, 0, 8), g = sample(1, 0, 1, 8), b = sample(1, 0, 2, 8);
    EXPECT_EQ(pixels->getPixel(1, 0), 0xFF000000u | r << 16 | g << 8 | b);

    PngRowDecoder untagged(writePng(layout, 40, 30));
    ASSERT_TRUE(untagged.readHeader());
    EXPECT_TRUE(untagged.iccProfile().isEmpty());
}

// The byte offset of the first chunk of that type, at its length field.
qsizetype chunkAt(const QByteArray& png, const char* type) {
    // Finds the first place where the four letters occur and steps back over the length. An absent
    // type gives -5, so pass only types the file has.
    return png.indexOf(type) - 4;
}

std::uint32_t bigEndianAt(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void putBigEndian(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// Recomputes the CRC of the chunk at `at`, so that only its contents are wrong.
void fixCrc(QByteArray& png, qsizetype at) {
    // The CRC covers the type and the data but not the length field, and is stored right after the
    // data. The length is read from the chunk, so it must be correct before this is called.
    const std::uint32_t length = bigEndianAt(png, at);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(png.constData() + at + 4), static_cast<uInt>(length + 4)));
    putBigEndian(png, at + 8 + qsizetype(length), crc);
}

TEST(PngRowDecoder, RefusesDamagedImageDataWithAMessage) {
    const QByteArray png = writePng({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, PLAIN}, 900, 700);
    const qsizetype idat = chunkAt(png, "IDAT");
    const std::uint32_t idatLength = bigEndianAt(png, idat);

    QByteArray badCrc = png;
    // Skips the length and the type and flips bits in byte 100 of the data; the stored CRC stays
    // as it was and no longer matches.
    badCrc[idat + 8 + 100] = char(badCrc[idat + 8 + 100] ^ 0x5A);

    QByteArray badStream = badCrc;
    // The same damage under a matching CRC, so that only the inflating can find it.
    fixCrc(badStream, idat);

    // A whole, well-formed file whose image data stops halfway: the stream is cut and the chunk
    // shortened to match.
    QByteArray shortStream = png.left(idat + 8 + idatLength / 2);
    // The length goes in first, because fixCrc() reads it to find the four bytes appended for the
    // CRC. Resuming at IEND also drops any further IDAT chunks.
    putBigEndian(shortStream, idat, idatLength / 2);
    shortStream.append(4, '\0');
    fixCrc(shortStream, idat);
    shortStream += png.mid(chunkAt(png, "IEND"));

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"image data whose CRC is wrong", badCrc, "damaged"},
        {"image data that does not inflate", badStream, "damaged"},
        {"image data that ends before the last row", shortStream, "damaged"},
        {"a file cut inside its image data", png.left(idat + idatLength / 2), "runs past its end"},
        {"a file cut after its header", png.left(chunkAt(png, "IDAT")), "ends before the picture"},
        {"a file without its end chunk", png.left(chunkAt(png, "IEND")), "ends before the picture"},
    };
    // Stage 700 shrinks the 900 x 700 picture and stage 4000 does not, so each kind of damage is
    // met both ways. Messages are matched by a fragment.
    for (const Case& c : cases)
        for (const int stage : {STAGE_WIDTH, 4000}) {
            SCOPED_TRACE(testing::Message() << c.name << (stage == STAGE_WIDTH ? ", shrunk" : ", whole"));
            const DecodedPhoto photo = PhotoDecoder::decode(c.bytes, stage, stage);
            ASSERT_FALSE(photo.isValid());
            EXPECT_TRUE(photo.errorString().contains(c.message)) << photo.errorString().toStdString();
        }
}

} // namespace
