#include "batch/ImageFile.h"

#include "batch/FileError.h"
#include "batch/SilencedStderr.h"
#include "platform/services/FileWriter.h"
#include "platform/services/photo/ImageBitmap.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace batch {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& problem) {
    throw FileError(path + ": " + problem.toStdString());
}

bool tooLarge(QSize size) {
    return static_cast<long long>(size.width()) * size.height() > ImageFile::MAX_PIXELS;
}

} // namespace

QImage ImageFile::decode(const std::string& path) {
    const SilencedStderr quiet;
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    // Qt's own limit (256 MB) would refuse pictures well below ours; ours is checked first.
    QImageReader::setAllocationLimit(static_cast<int>(MAX_PIXELS * 8 / (1024 * 1024)));
    if (reader.size().isValid() && tooLarge(reader.size()))
        fail(path, "the picture has more than 100 megapixels");
    QImage image = reader.read();
    if (image.isNull())
        fail(path, "cannot read the picture (" + reader.errorString() + ")");
    if (tooLarge(image.size()))
        fail(path, "the picture has more than 100 megapixels");
    return image;
}

raster::BitmapPtr ImageFile::read(const std::string& path) {
    raster::BitmapPtr bitmap = platform::services::ImageBitmap::fromImage(decode(path));
    if (!bitmap)
        fail(path, "not enough memory for the picture");
    return bitmap;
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
