#pragma once

#include <QByteArray>

#include <optional>

namespace platform::services {

// The EXIF Orientation tag (0x0112) of a photo's primary image, read and written with libexif.
// Values 1 to 8 say how the stored picture must be turned and mirrored to stand upright.
class ExifOrientation {
public:
    static constexpr int UPRIGHT = 1;

    // The tag from IFD0 of a whole JPEG file or of an APP1 payload starting with "Exif\0\0";
    // none when the data holds no EXIF segment, no such tag, or a value outside 1 to 8.
    static std::optional<int> read(const QByteArray& data);
    // New: the JPEG with an EXIF APP1 segment carrying orientation spliced in right after its
    // start-of-image marker. Data that does not start like a JPEG comes back unchanged.
    static QByteArray embed(const QByteArray& jpeg, int orientation);
};

} // namespace platform::services
