#include "batch/ImageFile.h"

#include "batch/FileError.h"
#include "batch/SilencedStderr.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace batch {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& problem) {
    throw FileError(path + ": " + problem.toStdString());
}

} // namespace

raster::BitmapPtr ImageFile::read(const std::string& path) {
    using platform::services::PhotoDecoder;
    const SilencedStderr quiet;
    platform::services::DecodedPhoto decoded = PhotoDecoder::decodeAsStored(QString::fromStdString(path));
    if (!decoded.isValid())
        fail(path, "cannot read the picture (" + decoded.errorString() + ")");
    raster::BitmapPtr bitmap = decoded.takeUpright();
    if (!bitmap)
        fail(path, "not enough memory for the picture");
    return bitmap;
}

void ImageFile::write(const raster::BitmapData& bitmap, const std::string& path) {
    // Format_ARGB32 has the bitmap's memory layout, so the pixels are wrapped, not converted.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels()), bitmap.width(), bitmap.height(),
                       bitmap.width() * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        fail(path, "cannot write the file (" + file.errorString() + ")");
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        fail(path, "cannot encode the picture (" + writer.errorString() + ")");
    }
    if (!file.commit())
        fail(path, "cannot write the file (" + file.errorString() + ")");
}

} // namespace batch
