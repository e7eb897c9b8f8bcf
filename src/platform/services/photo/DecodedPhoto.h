#pragma once

#include "raster/BitmapData.h"

#include <QString>

namespace platform::services {

// A photo read for a stage: the decoded picture (at a reduced DCT scale for a large JPEG, at the
// fitted size for a PNG that is not interlaced), its stored size, its EXIF orientation and the
// import's scale. takeUpright() then makes the bitmap the history keeps. Between the two steps
// the caller can let go of the old history, so the new copy never has to share memory with it,
// and a photo that fails to decode leaves the old history alone.
class DecodedPhoto {
public:
    // A photo that could not be read, and why.
    static DecodedPhoto failure(const QString& errorString);
    // decoded: the picture at any size from the fitted size up to the stored size.
    DecodedPhoto(raster::BitmapPtr decoded, int width, int height, int orientation, double scale);

    bool isValid() const { return errorString_.isEmpty(); }
    QString errorString() const { return errorString_; }

    // The photo as stored, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The EXIF orientation, 1 when the photo has none.
    int orientation() const { return orientation_; }
    // min(1, max(maxPx / width, maxPx / height)) and its inverse, which the export multiplies
    // the edited photo's size by to offer the full size again.
    double scale() const { return scale_; }
    double originalScale() const { return 1 / scale_; }
    // The size of takeUpright()'s bitmap: (width × scale) × (height × scale), each truncated,
    // exchanged when the orientation turns the photo sideways.
    int uprightWidth() const;
    int uprightHeight() const;

    // New: the photo resampled bilinearly to the fitted size, then turned upright, in a
    // transparent-capable bitmap. The decoded picture is released as soon as the fitted copy
    // exists. Null when memory for the copy runs out, on a second call, and on a failure.
    raster::BitmapPtr takeUpright();

private:
    DecodedPhoto() = default;

    int fittedWidth() const { return static_cast<int>(width_ * scale_); }
    int fittedHeight() const { return static_cast<int>(height_ * scale_); }

    raster::BitmapPtr decoded_;
    int width_ = 0;
    int height_ = 0;
    int orientation_ = 1;
    double scale_ = 1;
    QString errorString_;
};

} // namespace platform::services
