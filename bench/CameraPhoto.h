#pragma once

#include <QImage>
#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <cstdint>

// The camera photo the import and save benchmarks open: 4032 × 3024, JPEG quality 92.
constexpr int CAMERA_WIDTH = 4032;
constexpr int CAMERA_HEIGHT = 3024;
constexpr int CAMERA_QUALITY = 92;
// The screen it is opened on, what the import makes of it there (maxPx 918) and the size it is
// saved at.
constexpr int STAGE_WIDTH = 1920;
constexpr int STAGE_HEIGHT = 1080;
constexpr int IMPORTED_WIDTH = 1224;
constexpr int IMPORTED_HEIGHT = 918;
constexpr int EXPORT_WIDTH = 2600;
constexpr int EXPORT_HEIGHT = 1951;

// A camera-like picture: soft colour fields, a few hard edges and sensor grain, so the JPEG
// has the size (about 1 byte a pixel) and the entropy of a real photo.
inline QImage cameraPicture() {
    QImage image(CAMERA_WIDTH, CAMERA_HEIGHT, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < CAMERA_HEIGHT; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < CAMERA_WIDTH; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = static_cast<int>(noise % 13) - 6;
            const bool edge = ((x / 300) + (y / 220)) % 3 == 0;
            const int r = 60 + 150 * x / CAMERA_WIDTH + (edge ? 40 : 0) + grain;
            const int g = 40 + 170 * y / CAMERA_HEIGHT + grain;
            const int b = 200 - 120 * (x + y) / (CAMERA_WIDTH + CAMERA_HEIGHT) - (edge ? 50 : 0) + grain;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

inline bool writeCameraPhoto(const QString& path) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(CAMERA_QUALITY);
    return writer.write(cameraPicture());
}
