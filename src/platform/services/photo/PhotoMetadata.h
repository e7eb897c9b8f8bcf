#pragma once

#include <QByteArray>

namespace platform::services {

// The EXIF of a photo that a saved copy carries on: when it was taken, the camera's make and
// model, the exposure settings, the artist and the copyright, and nothing else. The tags are
// taken by a list of those wanted, not by striking out the unwanted, so a tag nobody thought of
// (the GPS location, serial numbers, a maker note that may hold either, the thumbnail of the
// unedited picture) never leaves the user's machine in a shared photo.
class PhotoMetadata {
public:
    // A value longer than this is no camera's: it is dropped rather than carried.
    static constexpr unsigned int MAX_VALUE_BYTES = 1024;

    // No metadata: a saved copy then carries no EXIF at all.
    PhotoMetadata() = default;

    // The kept EXIF of a whole file image: a JPEG's APP1 segment, a PNG's eXIf chunk or the EXIF
    // block of a HEIF's primary image. Empty for any other file, one without EXIF, or EXIF that
    // cannot be read.
    static PhotoMetadata read(const QByteArray& file);
    // The kept EXIF of a block as a container hands it over: "Exif\0\0" and the TIFF stream, or
    // the bare TIFF stream, as HeifDecoder::exif() gives a HEIF's.
    static PhotoMetadata fromExif(const QByteArray& exif);

    bool isEmpty() const { return kept_.isEmpty(); }

    // The bare TIFF stream (no "Exif\0\0") for a copy saved at width × height: the kept tags,
    // orientation 1 since the pixels are saved upright, no thumbnail, the copy's pixel size and
    // the sRGB colour space it is saved in. Empty when nothing was kept.
    QByteArray tiffFor(int width, int height) const;
    // The same as the payload of a JPEG APP1 segment: "Exif\0\0" and the TIFF stream.
    QByteArray app1For(int width, int height) const;

    friend bool operator==(const PhotoMetadata&, const PhotoMetadata&) = default;

private:
    explicit PhotoMetadata(QByteArray kept) : kept_(std::move(kept)) {}

    // "Exif\0\0" and the TIFF stream of the kept tags alone, as libexif saves them.
    QByteArray kept_;
};

} // namespace platform::services
