#include "picture/tools/Effects.h"

#include "picture/geom/ColorMatrix.h"
#include "picture/utils/ImageProcessing.h"
#include "raster/DrawBitmap.h"

#include <algorithm>
#include <cmath>

namespace tools {

using raster::BitmapData;
using raster::BitmapPtr;
using utils::ImageProcessing;

namespace {

// scale: how many times larger the picture is than the one the effect was chosen on.
using InPlace = void (*)(BitmapData& bitmap, double scale);

struct ColorEffect {
    std::string_view label;
    // The name of the preset that onTop is, for callers that pick presets by name.
    std::string_view preset;
    Effects::Preset onTop;
    // The same effect as a step of the full recomputation's one matrix.
    void (*compose)(geom::ColorMatrix& matrix);
};

// In the full recomputation's order.
constexpr std::array COLOR_EFFECTS{
    ColorEffect{"B & W", "blackAndWhite", &ImageProcessing::blackAndWhite,
                [](geom::ColorMatrix& m) { m.adjustSaturation(0); }},
    ColorEffect{"High Contrast", "highContrast", &ImageProcessing::highContrast,
                [](geom::ColorMatrix& m) {
                    m.adjustBrightness(-0.1);
                    m.adjustContrast(0.3);
                }},
    ColorEffect{"Low Saturation", "lowSaturation", &ImageProcessing::lowSaturation,
                [](geom::ColorMatrix& m) { m.adjustSaturation(0.5); }},
    ColorEffect{"High Saturation", "highSaturation", &ImageProcessing::highSaturation,
                [](geom::ColorMatrix& m) { m.adjustSaturation(1.35); }},
    ColorEffect{"Red Pop", "popRed", &ImageProcessing::popRed,
                [](geom::ColorMatrix& m) { m.adjustContrast(0.5, 0, 0); }},
    ColorEffect{"Deep Purple", "popGreen", &ImageProcessing::popGreen,
                [](geom::ColorMatrix& m) { m.adjustContrast(0, 0.5, 0); }},
    ColorEffect{"Green Tint", "popBlue", &ImageProcessing::popBlue,
                [](geom::ColorMatrix& m) { m.adjustContrast(0, 0, 0.5); }},
    ColorEffect{"Super Rich", "popYellow", &ImageProcessing::popYellow,
                [](geom::ColorMatrix& m) { m.adjustContrast(0.5, 0.5, 0); }},
    ColorEffect{"Dark Pop", "popPurple", &ImageProcessing::popPurple,
                [](geom::ColorMatrix& m) { m.adjustContrast(0, 0.5, 0.5); }},
};

struct PictureEffect {
    std::string_view label;
    InPlace apply;
};

// In the full recomputation's order, after the colour matrix. Only the vignettes are drawn in
// pixels; the relief of Emboss is a pixel-level look at any size and the grain of Vintage Photo
// is already fitted to the picture.
constexpr std::array PICTURE_EFFECTS{
    PictureEffect{"Emboss", [](BitmapData& bitmap, double) { ImageProcessing::emboss(bitmap); }},
    PictureEffect{"Auto-Brightness",
                  [](BitmapData& bitmap, double) { ImageProcessing::autoBrightness(bitmap); }},
    PictureEffect{"Auto-Contrast", [](BitmapData& bitmap, double) { ImageProcessing::autoContrast(bitmap); }},
    PictureEffect{"Negative", [](BitmapData& bitmap, double) { ImageProcessing::invert(bitmap); }},
    PictureEffect{"Sepia", [](BitmapData& bitmap, double) { ImageProcessing::sepia(bitmap, 30); }},
    PictureEffect{"Vintage Photo",
                  [](BitmapData& bitmap, double scale) {
                      ImageProcessing::vintage(bitmap, ImageProcessing::VINTAGE_AGE,
                                               ImageProcessing::VINTAGE_VIGNETTE,
                                               ImageProcessing::VINTAGE_GRAIN, scale);
                  }},
    PictureEffect{"Vignette",
                  [](BitmapData& bitmap, double scale) {
                      ImageProcessing::vignette(
                          bitmap, 0x000000, 0x000000, 0, ImageProcessing::VIGNETTE_ALPHA1,
                          ImageProcessing::VIGNETTE_RATIO0, ImageProcessing::VIGNETTE_RATIO1, scale);
                  }},
};

struct ThumbnailShape {
    int width;
    int height;
    double scaleX;
    double scaleY;
};

// The shorter side at 60 pixels, in doubles first: a thin enough photo's longer side would not
// fit an int.
ThumbnailShape thumbnailShape(const BitmapData& source) {
    const double scale = std::max(double(Effects::THUMBNAIL_SIDE) / source.width(),
                                  double(Effects::THUMBNAIL_SIDE) / source.height());
    if (source.width() * scale * (source.height() * scale) <= double(Effects::MAX_THUMBNAIL_PIXELS))
        return {static_cast<int>(source.width() * scale), static_cast<int>(source.height() * scale), scale,
                scale};
    const double capped =
        std::sqrt(double(Effects::MAX_THUMBNAIL_PIXELS) / (double(source.width()) * source.height()));
    int width = std::max(1, static_cast<int>(source.width() * capped));
    int height = std::max(1, static_cast<int>(source.height() * capped));
    // A side raised to one pixel leaves the whole megapixel to the other.
    const int longest = static_cast<int>(Effects::MAX_THUMBNAIL_PIXELS);
    if (width == 1)
        height = std::min(height, longest);
    if (height == 1)
        width = std::min(width, longest);
    // Each axis at its own scale, so a side held at one pixel still shows the photo across it.
    return {width, height, double(width) / source.width(), double(height) / source.height()};
}

} // namespace

bool Effects::isLabel(std::string_view label) {
    return std::find(LABELS.begin(), LABELS.end(), label) != LABELS.end();
}

Effects::Preset Effects::colorPreset(std::string_view name) {
    for (const ColorEffect& effect : COLOR_EFFECTS)
        if (effect.preset == name)
            return effect.onTop;
    return nullptr;
}

std::vector<std::string_view> Effects::presetNames() {
    std::vector<std::string_view> names;
    for (const ColorEffect& effect : COLOR_EFFECTS)
        names.push_back(effect.preset);
    return names;
}

void Effects::applyOnTop(std::string_view label, BitmapData& working, const BitmapData& previous,
                         double scale) {
    for (const ColorEffect& effect : COLOR_EFFECTS)
        if (effect.label == label)
            return effect.onTop(working, previous);
    for (const PictureEffect& effect : PICTURE_EFFECTS)
        if (effect.label == label)
            return effect.apply(working, scale);
}

void Effects::recompute(BitmapData& target, const BitmapData& source, const Selection& effects,
                        double scale) {
    target.lock();
    geom::ColorMatrix matrix;
    bool anyColor = false;
    for (const ColorEffect& effect : COLOR_EFFECTS)
        if (effects.contains(effect.label)) {
            effect.compose(matrix);
            anyColor = true;
        }
    if (anyColor)
        matrix.filter().apply(target, source);
    else
        target.copyPixels(source);
    for (const PictureEffect& effect : PICTURE_EFFECTS)
        if (effects.contains(effect.label))
            effect.apply(target, scale);
    target.unlock();
}

BitmapPtr Effects::baseThumbnail(const BitmapData& source) {
    const ThumbnailShape shape = thumbnailShape(source);
    auto base = std::make_shared<BitmapData>(shape.width, shape.height, false, 0xFFFFFFFFu);
    raster::DrawOptions options;
    options.transform = raster::AffineTransform::scaling(shape.scaleX, shape.scaleY);
    options.sampling = raster::Sampling::Bilinear;
    raster::drawBitmap(*base, source, options);
    return base;
}

BitmapPtr Effects::thumbnail(const BitmapData& base, std::string_view label) {
    BitmapPtr result = base.clone();
    recompute(*result, base, Selection{std::string(label)});
    return result;
}

} // namespace tools
