#pragma once

#include "platform/services/photo/ColorProfile.h"
#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::services {

// Decodes the primary image of a HEIF file (HEIC, AVIF and the other codecs libheif has) from
// bytes in memory. libheif applies the file's own transforms (rotation, mirroring, cropping),
// so the picture comes out as it is meant to be seen and its size is that of the turned
// picture; an EXIF orientation inside the file is never read, or the picture would turn twice.
// The file's EXIF block is handed out as it is (exif()) for the metadata a save carries.
// libheif cannot decode at a reduced size: the picture is decoded whole, reduced at once by
// averaging blocks of pixels, as a JPEG's DCT scaling would, and libheif's full-size copy is
// released before read() returns.
class HeifDecoder {
public:
    // The bytes stay shared with the caller while the decoder lives: libheif reads them in place.
    explicit HeifDecoder(const QByteArray& bytes);
    ~HeifDecoder();
    HeifDecoder(const HeifDecoder&) = delete;
    HeifDecoder& operator=(const HeifDecoder&) = delete;

    // Whether the data starts with a HEIF file type box of a brand libheif knows.
    static bool isHeif(const QByteArray& head);
    // The file name suffixes HEIF files go by, lower case, for the places that judge a file by
    // its name before the decoder sees it (the file dialog's filter, dropped files). Qt's own
    // plugins do not read these, so Qt's list of formats does not name them.
    static const QStringList& fileSuffixes();

    // Reads the file's boxes up to the primary image's description. False when the data is no
    // readable HEIF file, or is cut before the data its boxes point to.
    bool readHeader();
    // The size as seen, after readHeader().
    int width() const;
    int height() const;
    // The TIFF stream of the primary image's first EXIF block, after readHeader(): the block
    // past its 4-byte offset to the TIFF header and whatever that offset skips. Empty when the
    // image has none, when the block is larger than maxBytes, or when its offset points outside
    // it.
    QByteArray exif(qsizetype maxBytes) const;

    // New: the picture reduced by the largest whole factor that still leaves it at least
    // minWidth × minHeight (as seen), in a transparent-capable bitmap, 8 bits a channel for
    // deeper files too. Null on a decoding error or a failed allocation.
    raster::BitmapPtr read(int minWidth, int minHeight);
    // The reduction read() applies for that size: 1 keeps the full size.
    int reduction(int minWidth, int minHeight) const;
    // The colours the file describes (ICC profile or nclx), after read().
    ColorProfile colorProfile() const { return profile_; }

    QString errorString() const { return errorString_; }

private:
    struct State;

    std::unique_ptr<State> state_;
    ColorProfile profile_;
    QString errorString_;
};

} // namespace platform::services
