#include "picture/tools/Effects.h"

#include "picture/geom/ColorMatrix.h"
#include "picture/utils/ImageProcessing.h"
#include "raster/DrawBitmap.h"

#include <algorithm>

namespace tools {

using raster::BitmapData;
using raster::BitmapPtr;
using utils::ImageProcessing;

namespace {

using InPlace = void (*)(BitmapData& bitmap);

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

// In the full recomputation's order, after the colour matrix.
constexpr std::array PICTURE_EFFECTS{
    PictureEffect{"Emboss", &ImageProcessing::emboss},
    PictureEffect{"Auto-Brightness", &ImageProcessing::autoBrightness},
    PictureEffect{"Auto-Contrast", &ImageProcessing::autoContrast},
    PictureEffect{"Negative", &ImageProcessing::invert},
    PictureEffect{"Sepia", [](BitmapData& bitmap) { ImageProcessing::sepia(bitmap, 30); }},
    PictureEffect{"Vintage Photo", [](BitmapData& bitmap) { ImageProcessing::vintage(bitmap); }},
    PictureEffect{"Vignette", [](BitmapData& bitmap) { ImageProcessing::vignette(bitmap); }},
};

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

void Effects::applyOnTop(std::string_view label, BitmapData& working, const BitmapData& previous) {
    for (const ColorEffect& effect : COLOR_EFFECTS)
        if (effect.label == label)
            return effect.onTop(working, previous);
    for (const PictureEffect& effect : PICTURE_EFFECTS)
        if (effect.label == label)
            return effect.apply(working);
}

void Effects::recompute(BitmapData& target, const BitmapData& source, const Selection& effects) {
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
            effect.apply(target);
    target.unlock();
}

BitmapPtr Effects::baseThumbnail(const BitmapData& source) {
    const double scale =
        std::max(double(THUMBNAIL_SIDE) / source.width(), double(THUMBNAIL_SIDE) / source.height());
    auto base = std::make_shared<BitmapData>(static_cast<int>(source.width() * scale),
                                             static_cast<int>(source.height() * scale), false, 0xFFFFFFFFu);
    raster::DrawOptions options;
    options.transform = raster::AffineTransform::scaling(scale, scale);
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
