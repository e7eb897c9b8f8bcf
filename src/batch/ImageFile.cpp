#include "batch/ImageFile.h"

#include "batch/FileError.h"
#include "batch/SilencedStderr.h"
#include "platform/services/FileWriter.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoWriter.h"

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

void ImageFile::write(const raster::BitmapData& bitmap, const std::string& path, int compressionLevel) {
    // The application's own encoder: RGB when every pixel is opaque, encoded whole before the
    // output is touched, so a failing encoder never meets the file.
    platform::services::PhotoWriter::Options options;
    options.compressionLevel = compressionLevel;
    const QByteArray png = platform::services::PhotoWriter::encode(bitmap, options);
    if (png.isEmpty())
        fail(path, "cannot encode the picture");
    using platform::services::FileWriter;
    const auto written =
        FileWriter::write(QString::fromStdString(path), png, FileWriter::FifoReader::WaitFor);
    if (!written.ok)
        fail(path, "cannot write the file (" + written.errorString + ")");
}

} // namespace batch
