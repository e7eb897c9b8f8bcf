#include "batch/ImageFile.h"

#include "batch/FileError.h"
#include "batch/SilencedStderr.h"
#include "platform/services/FileWriter.h"
#include "platform/services/photo/ImageBitmap.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace batch {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& problem) {
    throw FileError(path + ": " + problem.toStdString());
}

raster::BitmapPtr bitmapOf(const std::string& path, platform::services::DecodedPhoto decoded) {
    if (!decoded.isValid())
        fail(path, "cannot read the picture (" + decoded.errorString() + ")");
    raster::BitmapPtr bitmap = decoded.takeUpright();
    if (!bitmap)
        fail(path, "not enough memory for the picture");
    return bitmap;
}

} // namespace

raster::BitmapPtr ImageFile::read(const std::string& path) {
    const SilencedStderr quiet;
    return bitmapOf(path, platform::services::PhotoDecoder::decodeAsStored(QString::fromStdString(path)));
}

raster::BitmapPtr ImageFile::readUpright(const std::string& path) {
    const SilencedStderr quiet;
    // Scale 1 keeps the stored size; the orientation comes from the bytes already decoded.
    return bitmapOf(path, platform::services::PhotoDecoder::decodeAtScale(QString::fromStdString(path), 1));
}

void ImageFile::write(const raster::BitmapData& bitmap, const std::string& path) {
    // Format_ARGB32 has the bitmap's memory layout, so the pixels are wrapped, not converted.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels()), bitmap.width(), bitmap.height(),
                       bitmap.width() * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    // Encoded whole before the output is touched, so a failing encoder never meets the file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        fail(path, "cannot encode the picture (" + writer.errorString() + ")");
    const auto written = platform::services::FileWriter::write(QString::fromStdString(path), png);
    if (!written.ok)
        fail(path, "cannot write the file (" + written.errorString + ")");
}

} // namespace batch
