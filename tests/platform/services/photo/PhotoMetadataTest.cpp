#include "platform/services/photo/PhotoMetadata.h"

#include "HeifFixtures.h"
#include "PhotoFixtures.h"
#include "platform/services/photo/JpegEncoder.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/PngEncoder.h"
#include "support/ExifFixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace exif_fixtures;
using platform::services::DecodedPhoto;
using platform::services::JpegEncoder;
using platform::services::PhotoDecoder;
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

QByteArray savedWith(const PhotoMetadata& metadata, PhotoFormat format, const raster::BitmapData& photo) {
    PhotoWriter::Options options;
    options.format = format;
    options.exif = metadata.tiffFor(photo.width(), photo.height());
    return PhotoWriter::encode(photo, options);
}

QByteArray savedWith(const PhotoMetadata& metadata, PhotoFormat format, int width, int height) {
    return savedWith(metadata, format, grey(width, height));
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
        // Empty, and so without EXIF too, where this libheif has no HEVC encoder.
        {"HEIC without EXIF", heif_fixtures::encodeHeif(photo_fixtures::flat(8, 8, 0x336699))},
        {"HEIC with only an orientation",
         heif_fixtures::encodeHeif(photo_fixtures::flat(8, 8, 0x336699),
                                   heif_fixtures::turned(heif_fixtures::Codec::HEVC, 1, 6))},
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

// A HEIC or AVIF as a phone stores it, turned a quarter by its transform boxes, the EXIF saying
// orientation 6 as well; the picture is read as the import reads it: its EXIF, then its pixels.
struct HeifOriginal {
    const char* name;
    heif_fixtures::Codec codec;
    // Where in the EXIF block the TIFF stream sits.
    QByteArray exifBlock;
};

QByteArray heifWith(const HeifOriginal& original, const QImage& stored) {
    heif_fixtures::HeifOptions options = heif_fixtures::turned(original.codec, 6, 0);
    if (original.exifBlock.isEmpty())
        options.exif = cameraExif();
    else
        options.exifBlock = original.exifBlock;
    return heif_fixtures::encodeHeif(stored, options);
}

// Upright: red, green / blue, white; stored turned a quarter anticlockwise, as a phone held
// upright stores it.
QImage storedSideways() {
    return photo_fixtures::quarters(48, 64, 0x00FF00, 0xFFFFFF, 0xFF0000, 0x0000FF);
}

void expectUprightQuarters(const raster::BitmapData& photo) {
    const int w = photo.width();
    const int h = photo.height();
    EXPECT_TRUE(photo_fixtures::near(photo.getPixel(w / 4, h / 4), 0xFFFF0000u, 24));
    EXPECT_TRUE(photo_fixtures::near(photo.getPixel(3 * w / 4, h / 4), 0xFF00FF00u, 24));
    EXPECT_TRUE(photo_fixtures::near(photo.getPixel(w / 4, 3 * h / 4), 0xFF0000FFu, 24));
    EXPECT_TRUE(photo_fixtures::near(photo.getPixel(3 * w / 4, 3 * h / 4), 0xFFFFFFFFu, 24));
}

// The photo the import makes of the file: decoded for a stage, turned once, by libheif alone.
raster::BitmapPtr importedUpright(const QByteArray& heif) {
    DecodedPhoto decoded = PhotoDecoder::decode(heif, 1024, 768);
    EXPECT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    EXPECT_EQ(decoded.orientation(), 1) << "the EXIF orientation turned the picture again";
    raster::BitmapPtr photo = decoded.takeUpright();
    if (photo) {
        EXPECT_EQ(photo->width(), 64);
        EXPECT_EQ(photo->height(), 48);
        expectUprightQuarters(*photo);
    }
    return photo;
}

TEST(PhotoMetadata, AHeifsExifTravelsWithItsSavedCopyWithoutTheLocationAndTurnsNothing) {
    const QByteArray tiff = cameraExif(EXIF_BYTE_ORDER_MOTOROLA).mid(EXIF_HEADER.size());
    const HeifOriginal originals[] = {
        {"HEIC, the block as libheif writes it", heif_fixtures::Codec::HEVC, {}},
        {"AVIF, the block as libheif writes it", heif_fixtures::Codec::AV1, {}},
        {"HEIC, the bare TIFF stream at offset 0", heif_fixtures::Codec::HEVC,
         heif_fixtures::exifBlock(0, tiff)},
        // A decoy TIFF header that only the offset says to skip: the stream is where the offset
        // points, not where a search would find one.
        {"HEIC, the TIFF stream past bytes the offset skips", heif_fixtures::Codec::HEVC,
         heif_fixtures::exifBlock(4, QByteArray("II*\0", 4) + tiff)},
    };
    int ran = 0;
    for (const HeifOriginal& original : originals) {
        SCOPED_TRACE(original.name);
        if (!heif_fixtures::canEncode(original.codec))
            continue;
        ++ran;
        const QByteArray heif = heifWith(original, storedSideways());
        ASSERT_FALSE(heif.isEmpty());
        const PhotoMetadata metadata = PhotoMetadata::read(heif);
        ASSERT_FALSE(metadata.isEmpty());
        const raster::BitmapPtr photo = importedUpright(heif);
        ASSERT_TRUE(photo);
        for (const PhotoFormat format : {PhotoFormat::Png, PhotoFormat::Jpeg}) {
            SCOPED_TRACE(format == PhotoFormat::Png ? "saved as PNG" : "saved as JPEG");
            const QByteArray saved = savedWith(metadata, format, *photo);
            expectKeptWithoutLocation(saved, 64, 48);
            const QImage reread = QImage::fromData(saved);
            ASSERT_EQ(reread.size(), QSize(64, 48));
            EXPECT_TRUE(photo_fixtures::near(reread.pixel(16, 12), 0xFFFF0000u, 24))
                << std::hex << reread.pixel(16, 12);
        }
    }
    if (ran == 0)
        GTEST_SKIP() << "this libheif has neither an HEVC nor an AV1 encoder";
}

// A block's offset is the file's word: wherever it points outside the block, or to bytes that
// are no TIFF header, the photo opens as it is and its saved copy carries no EXIF.
TEST(PhotoMetadata, AHeifWhoseExifOffsetPointsAstrayOpensWithoutMetadata) {
    if (!heif_fixtures::canEncode(heif_fixtures::Codec::HEVC))
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QByteArray payload = cameraExif();
    const auto size = static_cast<std::uint32_t>(payload.size());
    const struct {
        const char* name;
        QByteArray block;
    } blocks[] = {
        {"one past the end", heif_fixtures::exifBlock(size + 1, payload)},
        {"at the end", heif_fixtures::exifBlock(size, payload)},
        {"the largest offset, which wraps to 3 when added to the field's 4 bytes",
         heif_fixtures::exifBlock(0xFFFFFFFFu, payload)},
        {"past what a signed 32-bit position holds", heif_fixtures::exifBlock(0x80000000u, payload)},
        {"a byte past where the TIFF header starts", heif_fixtures::exifBlock(7, payload)},
        {"an offset and nothing after it", heif_fixtures::exifBlock(0, {})},
        {"shorter than its offset field", QByteArray("\0\0\0", 3)},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        const QByteArray heif =
            heifWith({block.name, heif_fixtures::Codec::HEVC, block.block}, storedSideways());
        ASSERT_FALSE(heif.isEmpty());
        const PhotoMetadata metadata = PhotoMetadata::read(heif);
        EXPECT_TRUE(metadata.isEmpty());
        const raster::BitmapPtr photo = importedUpright(heif);
        ASSERT_TRUE(photo);
        EXPECT_FALSE(exifOfFile(savedWith(metadata, PhotoFormat::Png, *photo)));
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
