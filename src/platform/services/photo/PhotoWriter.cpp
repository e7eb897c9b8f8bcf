#include "platform/services/photo/PhotoWriter.h"

#include "platform/services/FileWriter.h"
#include "platform/services/photo/JpegEncoder.h"

#include <QDir>

namespace platform::services {

namespace {

PhotoWriter::Result failure(const QString& path, const QString& problem) {
    return {false, path, problem};
}

// The header that turns a bare TIFF stream into a JPEG APP1 payload.
const QByteArray EXIF_HEADER("Exif\0\0", 6);

QByteArray encodePng(const raster::BitmapData& bitmap, const PhotoWriter::Options& options) {
    PngEncoder::Options png;
    png.compressionLevel = options.compressionLevel;
    png.exif = options.exif;
    png.texts = options.texts;
    return PngEncoder::encode(bitmap, PhotoWriter::isOpaque(bitmap), png);
}

QByteArray encodeJpeg(const raster::BitmapData& bitmap, const PhotoWriter::Options& options) {
    JpegEncoder::Options jpeg;
    jpeg.quality = PhotoWriter::JPEG_QUALITY;
    // Full-resolution colour: halved colour turns a fine coloured line (a red stroke two pixels
    // wide on blue) into a purple smear, and an edited photo has such edges (red-eye repairs,
    // saturated effects); on a plain photo the file is about a third larger, still a fraction
    // of the PNG's.
    jpeg.chroma = JpegEncoder::Chroma::Full444;
    if (!options.exif.isEmpty())
        jpeg.exifApp1 = EXIF_HEADER + options.exif;
    return JpegEncoder::encode(bitmap, jpeg);
}

} // namespace

bool PhotoWriter::isOpaque(const raster::BitmapData& bitmap) {
    const std::uint32_t* pixels = bitmap.pixels();
    std::uint32_t alphas = 0xFF000000u;
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        alphas &= pixels[i];
    return alphas == 0xFF000000u;
}

QByteArray PhotoWriter::encode(const raster::BitmapData& bitmap, const Options& options) {
    return options.format == PhotoFormat::Jpeg ? encodeJpeg(bitmap, options) : encodePng(bitmap, options);
}

QByteArray PhotoWriter::encode(const raster::BitmapData& bitmap) {
    return encode(bitmap, Options());
}

PhotoWriter::Result PhotoWriter::write(const raster::BitmapData& bitmap, const QString& folder,
                                       const QString& fileName) {
    return write(bitmap, folder, fileName, Options());
}

PhotoWriter::Result PhotoWriter::write(const raster::BitmapData& bitmap, const QString& folder,
                                       const QString& fileName, const Options& options) {
    // Encoded whole before the file is touched: the encoder then never meets a failing disk.
    const QByteArray encoded = encode(bitmap, options);
    if (encoded.isEmpty())
        return failure(QDir(folder).filePath(fileName), QStringLiteral("cannot encode the photo"));
    return writeEncoded(encoded, folder, fileName);
}

PhotoWriter::Result PhotoWriter::writeEncoded(const QByteArray& encoded, const QString& folder,
                                              const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    if (!QDir().mkpath(folder))
        return failure(path, QStringLiteral("cannot create the folder %1").arg(folder));
    const FileWriter::Result written = FileWriter::write(path, encoded);
    if (!written.ok)
        return failure(path, written.errorString);
    return {true, path, {}};
}

} // namespace platform::services
