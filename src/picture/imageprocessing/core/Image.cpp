#include "picture/imageprocessing/core/Image.h"

#include "picture/imageprocessing/core/ImageChannel.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"
#include "picture/imageprocessing/utils/DimensionTest.h"
#include "raster/ThreadPool.h"

#include <algorithm>

namespace imageprocessing::core {

Image::Image(int width, int height, int format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    const int planes = ImageFormat::planeCount(format);
    if (planes == 0)
        throw errors::InvalidImageFormatError();
    channels_.assign(static_cast<std::size_t>(planes), Plane(static_cast<std::size_t>(width_) * height_, 0));
}

void Image::loadBitmap(const raster::BitmapData& bitmap) {
    utils::DimensionTest::isEqual(bitmap, *this);
    const int planes = numChannels();
    raster::ThreadPool::forRows(height_, width_, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint32_t* row = bitmap.row(y);
            const std::size_t offset = static_cast<std::size_t>(y) * width_;
            // Plane c takes the channel at bit 16 − 8c: red, green, blue; alpha sits at 24.
            for (int c = 0; c < planes; ++c) {
                const int shift = c == ImageChannel::ALPHA ? 24 : 16 - 8 * c;
                std::uint8_t* plane = channels_[static_cast<std::size_t>(c)].data() + offset;
                for (int x = 0; x < width_; ++x)
                    plane[x] = static_cast<std::uint8_t>(row[x] >> shift);
            }
        }
    });
}

raster::BitmapPtr Image::toBitmap() const {
    const bool withAlpha = format_ == ImageFormat::RGBA;
    auto bitmap = std::make_shared<raster::BitmapData>(width_, height_, withAlpha);
    if (width_ == 0 || height_ == 0)
        return bitmap;
    // A one-plane image renders its plane into all three colours.
    const std::uint8_t* r = channels_[0].data();
    const std::uint8_t* g = channels_[channels_.size() > 1 ? 1 : 0].data();
    const std::uint8_t* b = channels_[channels_.size() > 1 ? 2 : 0].data();
    const std::uint8_t* a = withAlpha ? channels_[ImageChannel::ALPHA].data() : nullptr;
    raster::ThreadPool::forRows(height_, width_, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * width_;
            std::uint32_t* out = bitmap->row(y);
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = offset + x;
                const std::uint32_t alpha = a ? a[i] : 255u;
                out[x] = (alpha << 24) | (std::uint32_t{r[i]} << 16) | (std::uint32_t{g[i]} << 8) | b[i];
            }
        }
    });
    return bitmap;
}

} // namespace imageprocessing::core
