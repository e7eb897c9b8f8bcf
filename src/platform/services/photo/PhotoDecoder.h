#pragma once

#include "platform/services/photo/DecodedPhoto.h"
#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>

namespace platform::services {

// The image side of the photo import: reads a photo's EXIF orientation and decodes it for a
// stage, at the smallest size from which the fitted copy can be made. The fitted copy's shorter
// side is maxPx = max(640, 0.85 × the stage's shorter side), truncated; a photo already that
// small keeps its size. Files that are not pictures, photos of more than 100 megapixels,
// damaged headers and files that end before the picture does give a failure, never a crash;
// damage inside the image data is stepped over, as every viewer does. Only regular files are
// read (PhotoFile), each once into memory, and every decoder works from those bytes.
//
// The application's order: decode(); on a failure keep everything and show the error;
// otherwise let go of the old history, add takeUpright()'s bitmap, and 250 ms later call
// sharpen() on that very bitmap with originalScale().
class PhotoDecoder {
public:
    static constexpr long long MAX_PIXELS = 100'000'000;

    // JPEG data is decoded by libjpeg (JpegDecoder), PNG by libpng (PngRowDecoder), HEIF and AVIF
    // by libheif (HeifDecoder), every other format by Qt's image plugins. Every photo comes out in
    // sRGB: one with an ICC profile or a HEIF colour description is converted from it
    // (ColorProfile).
    static DecodedPhoto decode(const QString& path, int stageWidth, int stageHeight);
    static DecodedPhoto decode(const QByteArray& bytes, int stageWidth, int stageHeight);
    // A picture already in memory, such as a camera's still, fitted to the stage like a decoded
    // file: upright as it is (orientation 1). A null picture is a failure.
    static DecodedPhoto fromBitmap(raster::BitmapPtr picture, int stageWidth, int stageHeight);
    // The same photo for a save at full quality: decoded at the smallest JPEG scale that covers
    // `scale` times its stored size (at most 1), so that takeUpright() gives it at that scale.
    static DecodedPhoto decodeAtScale(const QString& path, double scale);
    static DecodedPhoto decodeAtScale(const QByteArray& bytes, double scale);
    // The picture as stored, under the same rules: full size, scale 1 and orientation 1 whatever
    // the EXIF data says, so takeUpright() gives the stored pixels. For programs that work on
    // the file's own pixels. A HEIF's turns are part of its picture, so they are still applied.
    static DecodedPhoto decodeAsStored(const QString& path);

    // In place: the import's delayed sharpening of the bitmap takeUpright() gave, strength
    // 10 / originalScale, through the picture library.
    static void sharpen(raster::BitmapData& photo, double originalScale);
};

} // namespace platform::services
