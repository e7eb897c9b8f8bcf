#pragma once

#include "picture/utils/CircleMark.h"
#include "raster/BitmapData.h"

#include <cstdint>

namespace utils {

// The one library of ready-made picture operations behind the tools and the effects. Static
// functions only; its single piece of state is the film-grain texture of vintage, made on first
// use. No function checks its arguments: callers pass bitmaps of non-zero size and, for target
// from source, two bitmaps of the same size, which may be one and the same bitmap.
class ImageProcessing {
public:
    ImageProcessing() = delete;

    // Colour presets, each one colour-matrix pass. Target from source.
    static void blackAndWhite(raster::BitmapData& target, const raster::BitmapData& source); // saturation 0
    static void lowSaturation(raster::BitmapData& target, const raster::BitmapData& source); // saturation 0.4
    static void highSaturation(raster::BitmapData& target,
                               const raster::BitmapData& source); // saturation 1.35
    // Brightness −0.1 then contrast 0.3 in one matrix: v' = 1.3·v − 38.53.
    static void highContrast(raster::BitmapData& target, const raster::BitmapData& source);
    // Contrast 0.5 (v' = 1.5·v − 64) on red; green; blue; red and green; green and blue.
    static void popRed(raster::BitmapData& target, const raster::BitmapData& source);
    static void popGreen(raster::BitmapData& target, const raster::BitmapData& source);
    static void popBlue(raster::BitmapData& target, const raster::BitmapData& source);
    static void popYellow(raster::BitmapData& target, const raster::BitmapData& source);
    static void popPurple(raster::BitmapData& target, const raster::BitmapData& source);

    // In place: every colour row weighs R, G and B by weight (its own channel by weight + 0.01),
    // then red gains redOffset and green gains greenOffset levels.
    static void sepia(raster::BitmapData& bitmap, int redOffset, double weight = 0.33,
                      double greenOffset = 20);
    // The same tone of source written into target (of its size), in one pass.
    static void sepia(raster::BitmapData& target, const raster::BitmapData& source, int redOffset,
                      double weight, double greenOffset);

    // In place, through the channel-image filters; the bitmap comes out fully opaque.
    static void emboss(raster::BitmapData& bitmap);         // 3 × 3 relief, divisor 2.2
    static void autoBrightness(raster::BitmapData& bitmap); // levels stretch from the histogram
    static void autoContrast(raster::BitmapData& bitmap);   // R, G, B × 1.2
    static void invert(raster::BitmapData& bitmap);         // R, G, B → 255 − v

    static constexpr double VIGNETTE_ALPHA1 = 0.5;
    static constexpr double VIGNETTE_RATIO0 = 50;
    static constexpr double VIGNETTE_RATIO1 = 255;
    static constexpr double VINTAGE_AGE = 0.5;
    static constexpr double VINTAGE_VIGNETTE = 0.5;
    static constexpr double VINTAGE_GRAIN = 0.75;

    // In place: a radial gradient centred on the bitmap and never fitted to it (ratio 255 lies
    // 819.2 × scale pixels from the centre; beyond it the last stop holds) composited
    // source-over. Colours are 0xRRGGBB, alphas 0..1, ratios 0..255 rising from the first stop to
    // the second; equal ratios switch between the stops without a transition. scale is how many
    // times larger the bitmap is than the picture the look was chosen on, so the vignette lands
    // on the same part of the photo at any size.
    static void vignette(raster::BitmapData& bitmap, std::uint32_t color0 = 0x000000,
                         std::uint32_t color1 = 0x000000, double alpha0 = 0, double alpha1 = VIGNETTE_ALPHA1,
                         double ratio0 = VIGNETTE_RATIO0, double ratio1 = VIGNETTE_RATIO1, double scale = 1);
    // The same vignette over source, written into target (of source's size) in one pass.
    static void vignette(raster::BitmapData& target, const raster::BitmapData& source, std::uint32_t color0,
                         std::uint32_t color1, double alpha0, double alpha1, double ratio0, double ratio1,
                         double scale);

    // In place: the aged look, the three steps below with the library's own grain; scale as for
    // vignette.
    static void vintage(raster::BitmapData& bitmap, double age = VINTAGE_AGE,
                        double vignetteStrength = VINTAGE_VIGNETTE, double grain = VINTAGE_GRAIN,
                        double scale = 1);
    // Target from source: vintage's colour step, contrast (0, age, age) then saturation
    // max(1 − age, 0.3).
    static void vintageColor(raster::BitmapData& target, const raster::BitmapData& source, double age);
    // In place: vintage's grain step. The texture is scaled by nearest neighbour until it covers
    // the bitmap, anchored top-left, and laid over with the overlay blend at opacity amount.
    static void overlayGrain(raster::BitmapData& bitmap, const raster::BitmapData& texture, double amount);
    // vintage's vignette step: black to black, alphas 0 and strength / 2, ratios 92 and 135;
    // scale as for vignette.
    static void vintageVignette(raster::BitmapData& bitmap, double vignetteStrength, double scale = 1);
    // The film grain of vintage, made once and shared by every call.
    static const raster::BitmapData& noiseBitmap();

    // In place: paints over the mark with a soft disc of the mark's average colour, 65 % of its
    // diameter. The average leaves out a core of radius 3 around the centre; positions of the mark
    // outside the photo are left out too, so a mark at the edge is not darkened by pixels that do
    // not exist. When nothing is left to average (a mark below about 6 pixels, or one wholly
    // outside the photo), the photo is left as it was. The scale is not used.
    static void fixBlemish(raster::BitmapData& bitmap, const CircleMark& mark, double scale = 1);

    // New: the bitmap turned clockwise by quarterTurns; a negative count does not turn, and the
    // argument is never changed (no turn still gives a separate copy).
    static raster::BitmapPtr rotateBy90(int quarterTurns, const raster::BitmapData& bitmap);
    // In place: flip turns the picture upside down, mirror swaps left and right, both make a
    // half turn. Pixels only move.
    static void flipBitmap(raster::BitmapData& bitmap, bool flip = true, bool mirror = true);
};

} // namespace utils
