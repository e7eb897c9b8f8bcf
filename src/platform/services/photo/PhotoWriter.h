#pragma once

#include "platform/services/photo/PhotoFormat.h"
#include "platform/services/photo/PngEncoder.h"
#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::services {

// The file side of the photo export: a bitmap written as a PNG or a JPEG into a save folder,
// under a temporary name that is renamed only once every byte is on disk, so a crash or a full
// disk never leaves a half-written photo under a real name.
class PhotoWriter {
public:
    // The zlib level of the PNG's compression. A photo's file shrinks by a few per cent a level
    // beyond it while the time grows by half or more; see docs/PERFORMANCE.md.
    static constexpr int COMPRESSION_LEVEL = 2;
    // The JPEG quality: no block edges or ringing to be seen at full size on a photo, at about a
    // tenth of the PNG's size.
    static constexpr int JPEG_QUALITY = 92;

    struct Options {
        PhotoFormat format = PhotoFormat::Png;
        // The PNG's zlib level, 0..9; a JPEG ignores it.
        int compressionLevel = COMPRESSION_LEVEL;
        // The bare TIFF stream of the EXIF to carry (PhotoMetadata::tiffFor); none when empty.
        QByteArray exif;
        // Uncompressed iTXt chunks of a PNG; a JPEG has no place for them and leaves them out.
        std::vector<PngEncoder::Text> texts;
    };

    struct Result {
        bool ok = false;
        // The written file, also on failure: the file that was meant.
        QString path;
        // Why the photo was not written.
        QString errorString;
    };

    // Writes folder/fileName, creating the folder when missing and replacing an existing file.
    // A PNG is 8-bit RGB when every pixel is opaque and 8-bit RGBA otherwise, tagged sRGB; a
    // JPEG is laid on white. Every failure (no folder, no permission, a full disk) is reported,
    // and leaves no file behind.
    static Result write(const raster::BitmapData& bitmap, const QString& folder, const QString& fileName,
                        const Options& options);
    // A PNG without EXIF or text.
    static Result write(const raster::BitmapData& bitmap, const QString& folder, const QString& fileName);
    // The same for a file image already encoded.
    static Result writeEncoded(const QByteArray& encoded, const QString& folder, const QString& fileName);
    // The file image written, or empty when encoding fails (out of memory).
    static QByteArray encode(const raster::BitmapData& bitmap, const Options& options);
    static QByteArray encode(const raster::BitmapData& bitmap);
    // Whether every pixel has alpha 255.
    static bool isOpaque(const raster::BitmapData& bitmap);
};

} // namespace platform::services
