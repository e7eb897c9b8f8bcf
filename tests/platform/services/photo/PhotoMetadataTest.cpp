#include "platform/services/photo/PhotoMetadata.h"

#include "PhotoFixtures.h"
#include "platform/services/photo/JpegEncoder.h"
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/PngEncoder.h"
#include "support/ExifFixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace exif_fixtures;
using platform::services::JpegEncoder;
using platform::services::PhotoFormat;
using platform::services::PhotoMetadata;
using platform::services::PhotoWriter;
using platform::services::PngEncoder;

raster::BitmapData grey(int width, int height) {
    raster::BitmapData bitmap(width, height);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        bitmap.pixels()[i] = 0xFF808080u;
    return bitmap;
}

// The photo as a camera or a phone stores it: a JPEG's APP1, or a PNG's eXIf chunk.
QByteArray jpegWith(const QByteArray& app1) {
    JpegEncoder::Options options;
    options.exifApp1 = app1;
    return JpegEncoder::encode(grey(16, 8), options);
}

QByteArray pngWith(const QByteArray& app1) {
    PngEncoder::Options options;
    options.exif = app1.mid(EXIF_HEADER.size());
    return PngEncoder::encode(grey(16, 8), true, options);
}

QByteArray savedWith(const PhotoMetadata& metadata, PhotoFormat format, int width, int height) {
    PhotoWriter::Options options;
    options.format = format;
    options.exif = metadata.tiffFor(width, height);
    return PhotoWriter::encode(grey(width, height), options);
}

TEST(PhotoMetadata, ASavedCopyKeepsDateCameraExposureAndOwnerButNeitherLocationNorThumbnail) {
    const struct {
        const char* name;
        QByteArray original;
    } originals[] = {
        {"JPEG, Intel order", jpegWith(cameraExif(EXIF_BYTE_ORDER_INTEL))},
        {"JPEG, Motorola order", jpegWith(cameraExif(EXIF_BYTE_ORDER_MOTOROLA))},
        {"PNG eXIf", pngWith(cameraExif())},
    };
    for (const auto& original : originals) {
        SCOPED_TRACE(original.name);
        const PhotoMetadata metadata = PhotoMetadata::read(original.original);
        ASSERT_FALSE(metadata.isEmpty());
        for (const PhotoFormat format : {PhotoFormat::Png, PhotoFormat::Jpeg}) {
            SCOPED_TRACE(format == PhotoFormat::Png ? "saved as PNG" : "saved as JPEG");
            expectKeptWithoutLocation(savedWith(metadata, format, 40, 30), 40, 30);
        }
    }
}

TEST(PhotoMetadata, APngCarriesTheBareTiffStream) {
    const QByteArray png = savedWith(PhotoMetadata::read(jpegWith(cameraExif())), PhotoFormat::Png, 20, 10);
    const std::optional<QByteArray> chunk = pngExifChunk(png);
    ASSERT_TRUE(chunk);
    // libpng can write a given eXIf twice, the second after the image data.
    EXPECT_EQ(png.count("eXIf"), 1);
    EXPECT_TRUE(chunk->startsWith(QByteArray("II*\0", 4))) << chunk->left(8).toHex().toStdString();
    // Before the image data, where readers that stop there still find it.
    EXPECT_LT(png.indexOf("eXIf"), png.indexOf("IDAT"));
}

TEST(PhotoMetadata, AFileWithoutUsableExifGivesNoneAndACopyWithoutAny) {
    QByteArray cut = cameraExif();
    cut.truncate(20);
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        {"JPEG without EXIF", photo_fixtures::jpeg(photo_fixtures::flat(8, 8, 0x336699))},
        {"JPEG with only an orientation",
         photo_fixtures::jpegWithOrientation(photo_fixtures::flat(8, 8, 0x336699), 6)},
        {"JPEG with cut EXIF", jpegWith(cut)},
        {"PNG without eXIf", PngEncoder::encode(grey(4, 4), true, {})},
        {"GIF", photo_fixtures::encode(photo_fixtures::flat(8, 8, 0x336699), "gif")},
        {"nothing", QByteArray()},
        {"noise", QByteArray(300, '\x5A')},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const PhotoMetadata metadata = PhotoMetadata::read(file.file);
        EXPECT_TRUE(metadata.isEmpty());
        EXPECT_TRUE(metadata.tiffFor(10, 10).isEmpty());
        EXPECT_FALSE(exifOfFile(savedWith(metadata, PhotoFormat::Png, 10, 10)));
    }
}

// exiftool is the reader people check a shared photo with; it must find the tags where they
// belong and no fault in the structure.
TEST(PhotoMetadata, ExiftoolReadsTheSavedFilesWithoutWarnings) {
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed (libimage-exiftool-perl)";
    const PhotoMetadata metadata = PhotoMetadata::read(jpegWith(cameraExif()));
    QTemporaryDir folder;
    for (const PhotoFormat format : {PhotoFormat::Png, PhotoFormat::Jpeg}) {
        const QString name = format == PhotoFormat::Png ? "saved.png" : "saved.jpg";
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(PhotoWriter::writeEncoded(savedWith(metadata, format, 64, 48), folder.path(), name).ok);
        QProcess run;
        run.start(exiftool, {"-validate", "-warning", "-a", "-s", "-Make", "-Model", "-DateTimeOriginal",
                             "-ISO", "-Orientation#", "-ExifImageWidth", "-GPS:all", folder.filePath(name)});
        ASSERT_TRUE(run.waitForFinished(20000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QRegularExpression("Make\\s*: Fixture Camera Co"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression("DateTimeOriginal\\s*: 2024:05:17 09:41:07")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression("Orientation\\s*: 1\\n"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression("ExifImageWidth\\s*: 64"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression("Validate\\s*: OK"))) << out.toStdString();
        EXPECT_FALSE(out.contains("GPS")) << out.toStdString();
        EXPECT_FALSE(out.contains("Warning")) << out.toStdString();
    }
}

} // namespace
