#pragma once

#include "platform/services/photo/ExifOrientation.h"
#include "raster/BitmapData.h"
#include "support/PixelHelpers.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace photo_fixtures {

// The photo tests compare colours with the tolerance every layer's tests use.
using fixtures::near;

// Picture files made in code for the photo tests.

inline QByteArray encode(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline QByteArray jpeg(const QImage& image) {
    return encode(image, "jpeg");
}

inline QByteArray jpegWithOrientation(const QImage& image, int orientation) {
    return platform::services::ExifOrientation::embed(jpeg(image), orientation);
}

// A picture of four flat quarters, colours given as 0xRRGGBB.
inline QImage quarters(int width, int height, QRgb topLeft, QRgb topRight, QRgb bottomLeft,
                       QRgb bottomRight) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, QColor(topLeft));
    painter.fillRect(halfWidth, 0, width - halfWidth, halfHeight, QColor(topRight));
    painter.fillRect(0, halfHeight, halfWidth, height - halfHeight, QColor(bottomLeft));
    painter.fillRect(halfWidth, halfHeight, width - halfWidth, height - halfHeight, QColor(bottomRight));
    return image;
}

// A photo stored turned by an orientation: the size and the quarters' colours as stored.
struct OrientationCase {
    int orientation;
    int storedWidth, storedHeight;
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};

inline QImage storedQuarters(const OrientationCase& c) {
    return quarters(c.storedWidth, c.storedHeight, c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
}

inline QImage flat(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(color));
    return image;
}

// The JPEG with the size in its frame header replaced, the image data left as it was.
inline QByteArray withFrameSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        const int length =
            (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
        i += 2 + length;
    }
    return jpeg;
}

// The PNG with the size in its IHDR chunk replaced and the chunk's CRC made to match, so only
// the claimed size is wrong.
inline QByteArray pngClaiming(int width, int height) {
    QByteArray png = encode(flat(4, 4, 0xFFFFFF), "png");
    // Signature (8), length (4), "IHDR" at 12, width at 16, height at 20, 13 data bytes, CRC at 29.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

// A test that writes its photos into a folder of its own.
class PhotoFolderTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

} // namespace photo_fixtures
