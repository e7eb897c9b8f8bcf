/*
 * Converts between packed 32-bit pixels and separate byte planes. loadBitmap shifts each channel
 * out of the pixels into its plane, and renderTo joins the planes again; toBitmap is renderTo into
 * a new bitmap. Sizes are compared before any row is touched, because the row loops do no bounds
 * checks. Rows are worked on in parallel without locks, as each writes only its own part of the
 * output. The histogram is not refreshed by loading; updateHistogram does that on request.
 */
#include "picture/imageprocessing/core/Image.h"

#include "picture/imageprocessing/core/ImageChannel.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"
#include "picture/imageprocessing/utils/DimensionTest.h"
#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

#include <algorithm>

namespace imageprocessing::core {

namespace {

// One channel of a row of pixels into a plane; the shift is the same for the whole row, so the
// loop vectorises.
LUMENO_VECTOR_CLONES void extractChannel(const std::uint32_t* __restrict row, int width, int shift,
                                         std::uint8_t* __restrict plane) {
    // The cast keeps the low 8 bits, which drops the channels above the wanted one without a mask.
    for (int x = 0; x < width; ++x)
        plane[x] = static_cast<std::uint8_t>(row[x] >> shift);
}

LUMENO_VECTOR_CLONES void joinChannels(const std::uint8_t* __restrict r, const std::uint8_t* __restrict g,
                                       const std::uint8_t* __restrict b, const std::uint8_t* __restrict a,
                                       int width, std::uint32_t* __restrict out) {
    // Alpha goes on top, then red, green and blue: 255, 16, 32, 48 becomes 0xFF102030.
    for (int x = 0; x < width; ++x)
        out[x] =
            (std::uint32_t{a[x]} << 24) | (std::uint32_t{r[x]} << 16) | (std::uint32_t{g[x]} << 8) | b[x];
}

// The three sources may be one and the same plane, as they are only read; the output must not
// overlap them.
LUMENO_VECTOR_CLONES void joinOpaque(const std::uint8_t* __restrict r, const std::uint8_t* __restrict g,
                                     const std::uint8_t* __restrict b, int width,
                                     std::uint32_t* __restrict out) {
    for (int x = 0; x < width; ++x)
        out[x] = 0xFF000000u | (std::uint32_t{r[x]} << 16) | (std::uint32_t{g[x]} << 8) | b[x];
}

} // namespace

// Negative sizes become 0, giving empty planes. The format is checked before any plane is
// allocated.
Image::Image(int width, int height, int format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    const int planes = ImageFormat::planeCount(format);
    if (planes == 0)
        throw errors::InvalidImageFormatError();
    // Widening before multiplying keeps the product of large sizes from overflowing int.
    channels_.assign(static_cast<std::size_t>(planes), Plane(static_cast<std::size_t>(width_) * height_, 0));
}

void Image::loadBitmap(const raster::BitmapData& bitmap) {
    // A smaller bitmap would otherwise be read past its end.
    utils::DimensionTest::isEqual(bitmap, *this);
    const int planes = numChannels();
    raster::ThreadPool::forRows(height_, width_, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * width_;
            // Plane c takes the channel at bit 16 − 8c: red, green, blue; alpha sits at 24.
            for (int c = 0; c < planes; ++c) {
                const int shift = c == ImageChannel::ALPHA ? 24 : 16 - 8 * c;
                extractChannel(bitmap.row(y), width_, shift,
                               channels_[static_cast<std::size_t>(c)].data() + offset);
            }
        }
    });
}

raster::BitmapPtr Image::toBitmap() const {
    const bool withAlpha = format_ == ImageFormat::RGBA;
    // An empty image has no pixels to render, so it takes an ordinary bitmap and skips the
    // rendering.
    if (width_ == 0 || height_ == 0)
        return std::make_shared<raster::BitmapData>(width_, height_, withAlpha);
    // Every pixel is rendered, so the bitmap need not be cleared first.
    auto bitmap = raster::BitmapData::forOverwrite(width_, height_, withAlpha);
    renderTo(*bitmap);
    return bitmap;
}

void Image::renderTo(raster::BitmapData& target) const {
    utils::DimensionTest::isEqual(target, *this);
    // A one-plane image renders its plane into all three colours.
    const std::uint8_t* r = channels_[0].data();
    // Formats hold one plane or at least three, so more than one plane means that green and blue
    // exist.
    const std::uint8_t* g = channels_[channels_.size() > 1 ? 1 : 0].data();
    const std::uint8_t* b = channels_[channels_.size() > 1 ? 2 : 0].data();
    const std::uint8_t* a = format_ == ImageFormat::RGBA ? channels_[ImageChannel::ALPHA].data() : nullptr;
    // Without an alpha plane, or with a target that is not transparent, alpha is written as 255.
    // An RGBA image rendered into an opaque target thus loses its alpha, while its colours are
    // copied as they are.
    const bool opaque = !a || !target.transparent();
    raster::ThreadPool::forRows(height_, width_, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * width_;
            if (opaque)
                joinOpaque(r + offset, g + offset, b + offset, width_, target.row(y));
            else
                joinChannels(r + offset, g + offset, b + offset, a + offset, width_, target.row(y));
        }
    });
    // The rows were written directly through pointers, so the bitmap is told about the change once
    // all bands are done.
    target.markChanged();
}

} // namespace imageprocessing::core
