#pragma once

#include "raster/BitmapData.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The sixteen one-touch effects of the effects panel and the two ways they reach a picture.
// Checked one after another they are layered in the order of checking, each colour effect its
// own clamped pass; a full recomputation layers whatever is on in one fixed order, all colour
// effects composed into one matrix and clamped once. So the same set of effects can give two
// different pictures, depending on the path.
class Effects {
public:
    // The labels in list order; a label is also the effect's key.
    static constexpr std::array<std::string_view, 16> LABELS{
        "Auto-Brightness", "Auto-Contrast",   "Vintage Photo", "B & W",      "Vignette",   "Sepia",
        "Red Pop",         "Dark Pop",        "Deep Purple",   "Green Tint", "Super Rich", "High Contrast",
        "Low Saturation",  "High Saturation", "Negative",      "Emboss"};
    static constexpr int THUMBNAIL_SIDE = 60;
    // A photo far longer than wide would otherwise give a thumbnail of gigabytes.
    static constexpr long long MAX_THUMBNAIL_PIXELS = 1'000'000;

    using Selection = std::set<std::string, std::less<>>;

    static bool isLabel(std::string_view label);

    // A colour effect's preset, target from source, by its name in utils::ImageProcessing
    // ("blackAndWhite", "popRed", ...); none for a name that is not one of the nine.
    using Preset = void (*)(raster::BitmapData& target, const raster::BitmapData& source);
    static Preset colorPreset(std::string_view name);
    // Every name colorPreset knows, in the full recomputation's order.
    static std::vector<std::string_view> presetNames();

    // One effect on top of the working copy, as checking it does: a colour effect writes the
    // working copy from `previous` (the copy taken just before); any other effect works on the
    // working copy in place. "Low Saturation" is saturation 0.4 here. Unknown labels change nothing.
    // scale: how many times larger the picture is than the one the effect was chosen on; it sizes
    // the vignettes of "Vignette" and "Vintage Photo", which are drawn in pixels.
    static void applyOnTop(std::string_view label, raster::BitmapData& working,
                           const raster::BitmapData& previous, double scale = 1);

    // Target from source: every effect in the selection, in the fixed order ("Low Saturation" is
    // saturation 0.5 here). An empty selection copies the source. scale as for applyOnTop.
    static void recompute(raster::BitmapData& target, const raster::BitmapData& source,
                          const Selection& effects, double scale = 1);

    // New: the source scaled with bilinear smoothing over opaque white until its shorter side is
    // 60 pixels (enlarged when smaller). Where that would pass a megapixel (photos longer than
    // about 1 : 277) it is shrunk further to a megapixel of the same shape, neither side below 1.
    static raster::BitmapPtr baseThumbnail(const raster::BitmapData& source);
    // New: the base thumbnail with only this effect on, by a full recomputation.
    static raster::BitmapPtr thumbnail(const raster::BitmapData& base, std::string_view label);
};

} // namespace tools
