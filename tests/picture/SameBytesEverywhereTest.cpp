/*
 * Each case in the table builds its own input from the generated noise, runs one filter,
 * resampler, drawing routine or picture effect, and returns the resulting bitmap. The single test
 * walks the table, hashes each result and compares it with the recorded number. Inputs, sizes and
 * parameters are therefore part of the expected values: changing any of them can change a
 * fingerprint.
 */
#include "picture/tools/Effects.h"
#include "picture/utils/ImageProcessing.h"
#include "raster/BlurFilter.h"
#include "raster/ColorMatrixFilter.h"
#include "raster/ConvolutionFilter.h"
#include "raster/DrawBitmap.h"
#include "raster/DrawDisc.h"
#include "raster/RadialGradient.h"
#include "raster/ResampleBilinear.h"
#include "raster/SharpenFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

// Every pixel loop, and every one built twice for x86's vector units, run on one picture of
// noise; the fingerprints of the results must be the same on every processor and with either
// x86 build. A loop that lets the compiler fuse multiply-adds, sums in another order or leans on
// a maths function that rounds differently elsewhere moves at least one level somewhere.
namespace {

using raster::BitmapData;
using raster::BitmapPtr;

// Odd sizes, so every vector loop also runs its scalar tail.
constexpr int WIDTH = 203;
// A width of 203 leaves 3 pixels over after groups of 4 or of 8, and 117 rows leave one over after
// pairs.
constexpr int HEIGHT = 117;

// Noise with every alpha, from a fixed xorshift sequence.
BitmapData noise() {
    BitmapData bitmap(WIDTH, HEIGHT);
    // The start value must not be zero, because xorshift would then yield zeros for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The upper 32 bits of the state become one pixel, so alpha is as random as the colours.
        bitmap.pixels()[i] = static_cast<std::uint32_t>(state >> 32);
    }
    return bitmap;
}

// Has the same colours as noise() with alpha forced to 255. The bitmap itself is still created as
// one that can hold transparency; opaqueBitmap() makes the other kind.
BitmapData opaqueNoise() {
    BitmapData bitmap = noise();
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        bitmap.pixels()[i] |= 0xFF000000u;
    return bitmap;
}

// Opaque noise where every 97th pixel keeps its own alpha: in a resample's vector groups, all
// opaque taps and some see-through ones alternate.
BitmapData speckledNoise() {
    BitmapData bitmap = noise();
    // Pixels 0, 97, 194 and so on keep their alpha, 245 of the 23751. As 97 does not divide the
    // width, their columns shift from row to row.
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        if (i % 97 != 0)
            bitmap.pixels()[i] |= 0xFF000000u;
    return bitmap;
}

// Copies the pixels into a bitmap created without transparency, so that a routine is also run on a
// bitmap declared opaque and not just on one whose alphas happen to be 255.
BitmapData opaqueBitmap(const BitmapData& pixels) {
    BitmapData bitmap(pixels.width(), pixels.height(), false);
    bitmap.copyPixels(pixels);
    return bitmap;
}

// FNV-1a over the size and the pixels.
std::uint64_t fingerprint(const BitmapData& bitmap) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    auto add = [&hash](std::uint32_t word) {
        // Bytes are taken by shifting, lowest first, so the processor's byte order cannot change
        // the hash: a width of 203 feeds in CB, 00, 00, 00.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 0x100000001B3ULL;
        }
    };
    // Hashing the size first tells apart bitmaps that hold the same pixels in a different shape.
    add(static_cast<std::uint32_t>(bitmap.width()));
    add(static_cast<std::uint32_t>(bitmap.height()));
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        add(bitmap.pixels()[i]);
    return hash;
}

// The target is a separate bitmap with the source's size and transparency, so the filter never
// reads pixels it has already written.
BitmapData filtered(const raster::BitmapFilter& filter, const BitmapData& source) {
    BitmapData target(source.width(), source.height(), source.transparent());
    filter.apply(target, source);
    return target;
}

// The bitmap is taken by value and handed back, which lets a routine that changes its argument fit
// the table's form of returning a result.
BitmapData inPlace(BitmapData bitmap, const std::function<void(BitmapData&)>& change) {
    change(bitmap);
    return bitmap;
}

// The work sits in a function, so it runs inside the test under its own trace and not while the
// table is being built.
struct Case {
    const char* what;
    std::function<BitmapData()> run;
    std::uint64_t expected;
};

const Case CASES[] = {
    {"three-pass blur", [] { return filtered(raster::BlurFilter(5.5, 3, 3), noise()); },
     0x857651831D068C3AULL},
    {"sharpen", [] { return filtered(raster::SharpenFilter(35), noise()); }, 0xC06C0F98FB1A7603ULL},
    {"premultiplied convolution",
     [] {
         // The half-transparent outside colour brings the border pixels into the result as well as
         // the kernel's inner part.
         const raster::ConvolutionFilter relief({-2, -1, 0, -1, 1, 1, 0, 1, 2}, 1.3, 12, false,
                                                raster::ConvolutionFilter::Edges::OutsideColor, 0x80FF8040);
         return filtered(relief, noise());
     },
     0x637E50F704FE5088ULL},
    {"colour matrix",
     [] {
         // The values are four rows of five. The last row mixes the colours into alpha as well,
         // and the fractional offsets make rounding matter.
         const raster::ColorMatrixFilter matrix({0.393, 0.769, 0.189, 0,     -7.5,  0.349, 0.686,
                                                 0.168, 0,     3.25,  0.272, 0.534, 0.131, 0,
                                                 11,    0.1,   0.2,   0.3,   0.6,   -20});
         return filtered(matrix, noise());
     },
     0x8148B077319F91C3ULL},
    {"bilinear enlargement", [] { return *raster::resampleBilinear(noise(), 331, 250); },
     0xB035716E4A26040BULL},
    {"bilinear reduction", [] { return *raster::resampleBilinear(noise(), 67, 41); }, 0x9F895FB3D0E2B350ULL},
    {"bilinear reduction of an opaque bitmap",
     [] { return *raster::resampleBilinear(opaqueBitmap(opaqueNoise()), 67, 41); }, 0xC9F77DEFA512505FULL},
    {"bilinear reduction, opaque but for some pixels",
     [] { return *raster::resampleBilinear(speckledNoise(), 101, 58); }, 0xF2F54D420BDC1388ULL},
    {"bilinear enlargement of an opaque bitmap",
     [] { return *raster::resampleBilinear(opaqueBitmap(opaqueNoise()), 331, 250); }, 0x3F03C44D0679DF5EULL},
    {"radial gradient",
     [] {
         // Unequal scaling turns the circles into ellipses, and the translation puts their centre
         // at 90, 50, away from the middle of the picture.
         const raster::RadialGradient gradient(
             {{0xFF2000, 0.1, 10}, {0x2040FF, 0.7, 140}, {0x00FF80, 0.35, 255}},
             raster::AffineTransform::scaling(0.09, 0.06).then(raster::AffineTransform::translation(90, 50)));
         return inPlace(noise(), [&](BitmapData& b) { gradient.paint(b); });
     },
     0x04346F875B3DDAA8ULL},
    {"turned bilinear drawing",
     [] {
         raster::DrawOptions options;
         // Turning and unequal scaling make the sample points fall between source pixels, so the
         // bilinear weights vary across the drawing.
         options.transform =
             raster::AffineTransform::rotation(0.37).then(raster::AffineTransform::scaling(1.3, 0.8));
         options.sampling = raster::Sampling::Bilinear;
         options.alpha = 0.8;
         BitmapData target = opaqueNoise();
         raster::drawBitmap(target, noise(), options);
         return target;
     },
     0xB0151BC5900AEDDCULL},
    {"anti-aliased disc",
     [] {
         // The fractional centre and radius give partly covered edge pixels. The disc ends at
         // about x = 142.9 and y = 99.4, so it lies wholly inside the bitmap.
         return inPlace(noise(), [](BitmapData& b) { raster::drawDisc(b, 101.3, 57.8, 41.6, 0xB0F0C020); });
     },
     0x31411E4914DD3F92ULL},
    {"every effect at once",
     [] {
         const BitmapData source = opaqueNoise();
         // Selecting all labels sends the picture through the effects in one call, so a change in
         // a single effect or in their order can show here.
         tools::Effects::Selection all;
         for (std::string_view label : tools::Effects::LABELS)
             all.emplace(label);
         BitmapData target(WIDTH, HEIGHT, false);
         tools::Effects::recompute(target, source, all);
         return target;
     },
     0x4EAD131FD6D37D89ULL},
    {"vintage with its grain",
     [] {
         // The grain has to repeat exactly from run to run, or no fixed fingerprint could match.
         return inPlace(opaqueNoise(),
                        [](BitmapData& b) { utils::ImageProcessing::vintage(b, 0.7, 0.8, 0.9); });
     },
     0xE20C9B7D8CE82855ULL},
    {"auto brightness and emboss",
     [] {
         return inPlace(opaqueNoise(), [](BitmapData& b) {
             // The order counts: the emboss works on the levels that the brightness step has
             // already changed.
             utils::ImageProcessing::autoBrightness(b);
             utils::ImageProcessing::emboss(b);
         });
     },
     0xBDE6B1A593A3E25CULL},
};

TEST(SameBytesEverywhere, EveryPixelLoopGivesTheRecordedFingerprint) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const BitmapData result = c.run();
        // A mismatch prints the new value in hexadecimal, as the table writes it. EXPECT lets the
        // remaining cases run, so one pass lists all that differ.
        EXPECT_EQ(fingerprint(result), c.expected) << std::hex << "0x" << fingerprint(result);
    }
}

} // namespace
