#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>

namespace platform::services {

// The file side of the photo export: a bitmap written as a PNG into a save folder, under a
// temporary name that is renamed only once every byte is on disk, so a crash or a full disk
// never leaves a half-written photo under a real name.
class PhotoWriter {
public:
    // The zlib level of the PNG's compression. A photo's file shrinks by a few per cent a level
    // beyond it while the time grows by half or more; see docs/PERFORMANCE.md.
    static constexpr int COMPRESSION_LEVEL = 2;

    struct Result {
        bool ok = false;
        // The written file, also on failure: the file that was meant.
        QString path;
        // Why the photo was not written.
        QString errorString;
    };

    // Writes folder/fileName, creating the folder when missing and replacing an existing file:
    // 8-bit RGB when every pixel is opaque, 8-bit RGBA otherwise. Every failure (no folder, no
    // permission, a full disk) is reported, and leaves no file behind.
    static Result write(const raster::BitmapData& bitmap, const QString& folder, const QString& fileName);
    // The same for a PNG file image already encoded.
    static Result writeEncoded(const QByteArray& png, const QString& folder, const QString& fileName);
    // The PNG file image written, or empty when encoding fails (out of memory).
    static QByteArray encode(const raster::BitmapData& bitmap);
    // Whether every pixel has alpha 255.
    static bool isOpaque(const raster::BitmapData& bitmap);
};

} // namespace platform::services
