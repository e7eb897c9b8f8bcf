#include "platform/services/photo/PhotoOrientation.h"

#include "picture/utils/ImageProcessing.h"

namespace platform::services {

using utils::ImageProcessing;

raster::BitmapPtr PhotoOrientation::upright(const raster::BitmapPtr& photo, int orientation) {
    constexpr bool FLIP = true;
    constexpr bool MIRROR = true;
    switch (orientation) {
    case 2:
        ImageProcessing::flipBitmap(*photo, !FLIP, MIRROR);
        return photo;
    case 3:
        // Flipping and mirroring in place make the half turn without a second bitmap.
        ImageProcessing::flipBitmap(*photo, FLIP, MIRROR);
        return photo;
    case 4:
        ImageProcessing::flipBitmap(*photo, FLIP, !MIRROR);
        return photo;
    case 5: {
        // Stored transposed: a clockwise turn leaves it mirrored.
        raster::BitmapPtr turned = ImageProcessing::rotateBy90(1, *photo);
        ImageProcessing::flipBitmap(*turned, !FLIP, MIRROR);
        return turned;
    }
    case 6:
        return ImageProcessing::rotateBy90(1, *photo);
    case 7: {
        // Stored transposed across the other diagonal: a clockwise turn leaves it upside down.
        raster::BitmapPtr turned = ImageProcessing::rotateBy90(1, *photo);
        ImageProcessing::flipBitmap(*turned, FLIP, !MIRROR);
        return turned;
    }
    case 8:
        return ImageProcessing::rotateBy90(3, *photo);
    default:
        return photo;
    }
}

} // namespace platform::services
