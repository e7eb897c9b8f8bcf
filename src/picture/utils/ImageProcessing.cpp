#include "picture/utils/ImageProcessing.h"

#include "picture/geom/ColorMatrix.h"
#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/filters/color/Invert.h"
#include "picture/imageprocessing/filters/color/LevelsCorrection.h"
#include "picture/imageprocessing/filters/color/QuickContrastCorrection.h"
#include "picture/imageprocessing/filters/convolution/Emboss.h"
#include "picture/utils/BlemishPatch.h"
#include "picture/utils/FilmGrain.h"
#include "raster/DrawBitmap.h"
#include "raster/RadialGradient.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <utility>

namespace utils {

using raster::BitmapData;
using raster::BitmapPtr;

namespace {

geom::ColorMatrix saturation(double amount) {
    geom::ColorMatrix matrix;
    matrix.adjustSaturation(amount);
    return matrix;
}

geom::ColorMatrix contrast(double red, double green, double blue) {
    geom::ColorMatrix matrix;
    matrix.adjustContrast(red, green, blue);
    return matrix;
}

// Loads the colours into a channel image (alpha is not taken), filters it and puts the rendered,
// opaque picture back over the bitmap.
void applyChannelFilter(BitmapData& bitmap, imageprocessing::filters::IFilter&& filter) {
    imageprocessing::core::Image image(bitmap.width(), bitmap.height(),
                                       imageprocessing::core::ImageFormat::RGB);
    image.loadBitmap(bitmap);
    filter.apply(image);
    image.renderTo(bitmap);
}

} // namespace

void ImageProcessing::blackAndWhite(BitmapData& target, const BitmapData& source) {
    saturation(0).filter().apply(target, source);
}

void ImageProcessing::lowSaturation(BitmapData& target, const BitmapData& source) {
    saturation(0.4).filter().apply(target, source);
}

void ImageProcessing::highSaturation(BitmapData& target, const BitmapData& source) {
    saturation(1.35).filter().apply(target, source);
}

void ImageProcessing::highContrast(BitmapData& target, const BitmapData& source) {
    geom::ColorMatrix matrix;
    matrix.adjustBrightness(-0.1);
    matrix.adjustContrast(0.3);
    matrix.filter().apply(target, source);
}

void ImageProcessing::popRed(BitmapData& target, const BitmapData& source) {
    contrast(0.5, 0, 0).filter().apply(target, source);
}

void ImageProcessing::popGreen(BitmapData& target, const BitmapData& source) {
    contrast(0, 0.5, 0).filter().apply(target, source);
}

void ImageProcessing::popBlue(BitmapData& target, const BitmapData& source) {
    contrast(0, 0, 0.5).filter().apply(target, source);
}

void ImageProcessing::popYellow(BitmapData& target, const BitmapData& source) {
    contrast(0.5, 0.5, 0).filter().apply(target, source);
}

void ImageProcessing::popPurple(BitmapData& target, const BitmapData& source) {
    contrast(0, 0.5, 0.5).filter().apply(target, source);
}

void ImageProcessing::sepia(BitmapData& bitmap, int redOffset, double weight, double greenOffset) {
    sepia(bitmap, bitmap, redOffset, weight, greenOffset);
}

void ImageProcessing::sepia(BitmapData& target, const BitmapData& source, int redOffset, double weight,
                            double greenOffset) {
    const double own = weight + 0.01;
    const raster::ColorMatrixFilter filter({own,    weight, weight, 0, double(redOffset), //
                                            weight, own,    weight, 0, greenOffset,       //
                                            weight, weight, own,    0, 0,                 //
                                            0,      0,      0,      1, 0});
    filter.apply(target, source);
}

// Through the channel image the colours would travel into planes, into an opaque copy, through
// the convolution and back, with alpha 255. The emboss keeps alpha apart from the colours
// (nothing is premultiplied, edges are clamped), so convolving the bitmap in place and then
// setting alpha to 255 gives the same bytes with no fresh picture-size memory, which on a cold
// process costs more than the convolution itself.
void ImageProcessing::emboss(BitmapData& bitmap) {
    imageprocessing::filters::convolution::Emboss emboss;
    emboss.convolution().apply(bitmap);
    raster::ThreadPool::forRows(bitmap.height(), static_cast<std::size_t>(bitmap.width()),
                                [&](int first, int end) {
                                    for (int y = first; y < end; ++y) {
                                        std::uint32_t* row = bitmap.row(y);
                                        for (int x = 0; x < bitmap.width(); ++x)
                                            row[x] |= 0xFF000000u;
                                    }
                                });
    bitmap.markChanged();
}

// The levels read only the colours and write one table lookup a colour, so they run on the
// bitmap itself: the same bytes as through an RGB channel image, without its planes.
void ImageProcessing::autoBrightness(BitmapData& bitmap) {
    imageprocessing::filters::color::LevelsCorrection().applyToColours(bitmap);
}

void ImageProcessing::autoContrast(BitmapData& bitmap) {
    applyChannelFilter(bitmap, imageprocessing::filters::color::QuickContrastCorrection());
}

void ImageProcessing::invert(BitmapData& bitmap) {
    applyChannelFilter(bitmap, imageprocessing::filters::color::Invert());
}

void ImageProcessing::vintageColor(BitmapData& target, const BitmapData& source, double age) {
    geom::ColorMatrix matrix;
    matrix.adjustContrast(0, age, age);
    matrix.adjustSaturation(std::max(1 - age, 0.3));
    matrix.filter().apply(target, source);
}

namespace {

// Centred but never fitted: the outer circle keeps its 819.2-pixel radius on any picture the look
// is chosen on, and grows only with a picture made larger than that one. A scale of 1 multiplies
// by 1 and adds 0, so the transform is exactly the plain centring.
raster::RadialGradient vignetteOn(const BitmapData& bitmap, std::uint32_t color0, std::uint32_t color1,
                                  double alpha0, double alpha1, double ratio0, double ratio1, double scale) {
    const auto place =
        raster::AffineTransform::scaling(scale, scale)
            .then(raster::AffineTransform::translation(bitmap.width() / 2.0, bitmap.height() / 2.0));
    return raster::RadialGradient({{color0, alpha0, ratio0}, {color1, alpha1, ratio1}}, place);
}

} // namespace

void ImageProcessing::vignette(BitmapData& bitmap, std::uint32_t color0, std::uint32_t color1, double alpha0,
                               double alpha1, double ratio0, double ratio1, double scale) {
    vignetteOn(bitmap, color0, color1, alpha0, alpha1, ratio0, ratio1, scale).paint(bitmap);
}

void ImageProcessing::vignette(BitmapData& target, const BitmapData& source, std::uint32_t color0,
                               std::uint32_t color1, double alpha0, double alpha1, double ratio0,
                               double ratio1, double scale) {
    vignetteOn(source, color0, color1, alpha0, alpha1, ratio0, ratio1, scale).paint(target, source);
}

void ImageProcessing::vintage(BitmapData& bitmap, double age, double vignetteStrength, double grain,
                              double scale) {
    bitmap.lock();
    vintageColor(bitmap, bitmap, age);
    overlayGrain(bitmap, noiseBitmap(), grain);
    vintageVignette(bitmap, vignetteStrength, scale);
    bitmap.unlock();
}

void ImageProcessing::overlayGrain(BitmapData& bitmap, const BitmapData& texture, double amount) {
    const double scale =
        std::max(double(bitmap.width()) / texture.width(), double(bitmap.height()) / texture.height());
    raster::DrawOptions options;
    options.transform = raster::AffineTransform::scaling(scale, scale);
    options.sampling = raster::Sampling::Nearest;
    options.alpha = amount;
    options.blend = raster::BlendMode::Overlay;
    raster::drawBitmap(bitmap, texture, options);
}

void ImageProcessing::vintageVignette(BitmapData& bitmap, double vignetteStrength, double scale) {
    vignette(bitmap, 0x000000, 0x000000, 0, vignetteStrength / 2, 92, 135, scale);
}

const BitmapData& ImageProcessing::noiseBitmap() {
    static const BitmapPtr texture = FilmGrain::generate();
    return *texture;
}

void ImageProcessing::fixBlemish(BitmapData& bitmap, const CircleMark& mark, double) {
    BlemishPatch(mark).paint(bitmap);
}

BitmapPtr ImageProcessing::rotateBy90(int quarterTurns, const BitmapData& bitmap) {
    const int turns = quarterTurns < 0 ? 0 : quarterTurns % 4;
    if (turns == 0)
        return bitmap.clone();
    const int width = bitmap.width();
    const int height = bitmap.height();
    const bool sideways = turns != 2;
    // Every pixel is written below, and each result row is its own work, so the workers share
    // them.
    const BitmapPtr result =
        BitmapData::forOverwrite(sideways ? height : width, sideways ? width : height, true);
    raster::ThreadPool::forRows(
        result->height(), static_cast<std::size_t>(result->width()), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                std::uint32_t* out = result->row(y);
                if (turns == 1) {
                    // Result row y is source column y read from the bottom up.
                    for (int x = 0; x < height; ++x)
                        out[x] = bitmap.pixels()[static_cast<std::size_t>(height - 1 - x) * width + y];
                } else if (turns == 3) {
                    // Result row y is source column W − 1 − y read from the top down.
                    for (int x = 0; x < height; ++x)
                        out[x] = bitmap.pixels()[static_cast<std::size_t>(x) * width + (width - 1 - y)];
                } else {
                    const std::uint32_t* in = bitmap.row(height - 1 - y);
                    std::reverse_copy(in, in + width, out);
                }
            }
        });
    result->markChanged();
    return result;
}

void ImageProcessing::flipBitmap(BitmapData& bitmap, bool flip, bool mirror) {
    if (!flip && !mirror)
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Each pair of rows, and each row, is its own work, so the workers share them.
    if (flip) {
        raster::ThreadPool::forRows(height / 2, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::swap_ranges(bitmap.row(y), bitmap.row(y) + width, bitmap.row(height - 1 - y));
        });
    }
    if (mirror) {
        raster::ThreadPool::forRows(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::reverse(bitmap.row(y), bitmap.row(y) + width);
        });
    }
    bitmap.markChanged();
}

} // namespace utils
