#include "platform/services/photo/PhotoWriter.h"

#include "platform/services/FileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>

namespace platform::services {

namespace {

// QImageWriter's PNG quality q becomes zlib level (100 − q) × 9 / 91, truncated; this is the
// highest quality that still gives the level.
int qualityFor(int level) {
    return 100 - (level * 91 + 8) / 9;
}

PhotoWriter::Result failure(const QString& path, const QString& problem) {
    return {false, path, problem};
}

} // namespace

bool PhotoWriter::isOpaque(const raster::BitmapData& bitmap) {
    const std::uint32_t* pixels = bitmap.pixels();
    std::uint32_t alphas = 0xFF000000u;
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        alphas &= pixels[i];
    return alphas == 0xFF000000u;
}

QByteArray PhotoWriter::encode(const raster::BitmapData& bitmap) {
    // The pixels are wrapped, not copied: Format_ARGB32 is the bitmap's own layout, and
    // Format_RGB32 the same bytes read without alpha, which the PNG writer stores as RGB.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels()), bitmap.width(), bitmap.height(),
                       bitmap.width() * static_cast<int>(sizeof(std::uint32_t)),
                       isOpaque(bitmap) ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(qualityFor(COMPRESSION_LEVEL));
    return writer.write(image) ? png : QByteArray();
}

PhotoWriter::Result PhotoWriter::write(const raster::BitmapData& bitmap, const QString& folder,
                                       const QString& fileName) {
    // Encoded whole before the file is touched: the encoder then never meets a failing disk,
    // which its error path does not survive cleanly.
    const QByteArray png = encode(bitmap);
    if (png.isEmpty())
        return failure(QDir(folder).filePath(fileName), QStringLiteral("cannot encode the photo"));
    return writeEncoded(png, folder, fileName);
}

PhotoWriter::Result PhotoWriter::writeEncoded(const QByteArray& png, const QString& folder,
                                              const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    if (!QDir().mkpath(folder))
        return failure(path, QStringLiteral("cannot create the folder %1").arg(folder));
    const FileWriter::Result written = FileWriter::write(path, png);
    if (!written.ok)
        return failure(path, written.errorString);
    return {true, path, {}};
}

} // namespace platform::services
