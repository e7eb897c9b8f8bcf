/*
 * Writes generated bitmaps through PhotoWriter and reads the results back from disk or memory,
 * checking pixels, chunk order, folder contents and failure reports. The fixture gives each test a
 * temporary root, under which the tests name target folders that the writer itself has to create.
 * Failure cases put something in the writer's way or limit file sizes, then check both the
 * reported error and what is left on disk. The last test covers the file names separately, using
 * the same two constants the writing tests save under.
 */
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/PhotoFileName.h"
#include "platform/services/photo/PngTextChunk.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::services::PhotoFileName;
using platform::services::PhotoWriter;

constexpr const char* NAME = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.png";
constexpr const char* NAME_JPEG = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.jpg";

// Noise, so the PNG cannot shrink to a few bytes.
raster::BitmapData noisyBitmap(int width, int height, bool opaque) {
    raster::BitmapData bitmap(width, height);
    std::uint32_t state = 12345;
    // The fixed seed makes every call yield the same sequence, so a test can rely on its bitmap
    // being repeatable. The unsigned state wraps at 32 bits by design, and each value serves as a
    // whole ARGB pixel, its alpha forced to 255 when opaque is asked for.
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        state = state * 1664525u + 1013904223u;
        bitmap.pixels()[i] = opaque ? (state | 0xFF000000u) : state;
    }
    return bitmap;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// write's result or compare with known bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PhotoWriterTest : public testing::Test {
protected:
    QString folder(const QString& name) const { return QDir(root_.path()).filePath(name); }
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would
    // also show up.
    QStringList entries(const QString& path) const {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir root_;
};

TEST_F(PhotoWriterTest, WritesRgbWhenOpaqueAndRgbaOtherwiseWithEveryPixelKept) {
    const struct {
        bool opaque;
        char colorType; // PNG IHDR: 2 truecolour, 6 truecolour with alpha
        QImage::Format readFormat;
    } cases[] = {{true, 2, QImage::Format_RGB32}, {false, 6, QImage::Format_ARGB32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opaque ? "opaque" : "transparent");
        const raster::BitmapData bitmap = noisyBitmap(37, 23, c.opaque);
        const PhotoWriter::Result result = PhotoWriter::write(bitmap, folder("LMN"), NAME);
        ASSERT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_EQ(result.path, QDir(folder("LMN")).filePath(NAME));
        const QByteArray png = contents(result.path);
        // Guards the two fixed offsets below: the signature (8), chunk length (4), "IHDR" (4),
        // width (4) and height (4) put the bit depth at 24 and the colour type at 25.
        ASSERT_GT(png.size(), 26);
        EXPECT_EQ(png[24], 8); // bits per channel
        EXPECT_EQ(png[25], c.colorType);
        QImage image;
        ASSERT_TRUE(image.loadFromData(png, "png"));
        ASSERT_EQ(image.format(), c.readFormat);
        // Converted only after the format check, since afterwards both cases would be ARGB32 and
        // the difference between them lost.
        image.convertTo(QImage::Format_ARGB32);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), bitmap.getPixel(x, y)) << x << ", " << y;
    }
}

TEST_F(PhotoWriterTest, CreatesMissingFoldersReplacesTheFileAndLeavesNothingElse) {
    const QString target = folder("home/LMN");
    ASSERT_TRUE(PhotoWriter::write(noisyBitmap(8, 8, true), target, NAME).ok);
    // A size other than the first photo's 8 x 8 lets the last check tell which of the two files is
    // on disk.
    const raster::BitmapData second = noisyBitmap(5, 3, true);
    ASSERT_TRUE(PhotoWriter::write(second, target, NAME).ok);
    EXPECT_EQ(entries(target), QStringList{NAME});
    EXPECT_EQ(QImage(QDir(target).filePath(NAME)).size(), QSize(5, 3));
}

TEST_F(PhotoWriterTest, ReportsAFolderThatCannotBeMade) {
    // An ordinary file stands where a parent folder is needed, so no folder can be made beneath
    // it.
    QFile blocker(folder("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const PhotoWriter::Result result =
        PhotoWriter::write(noisyBitmap(8, 8, true), folder("blocker/LMN"), NAME);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorString.isEmpty());
    // A file in the way of the photo's own name.
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("LMN/") + NAME));
    EXPECT_FALSE(PhotoWriter::write(noisyBitmap(8, 8, true), folder("LMN"), NAME).ok);
    // The failed write must also leave the folder that holds the name in place, not remove it to
    // make room.
    EXPECT_TRUE(QFileInfo(QDir(folder("LMN")).filePath(NAME)).isDir());
}

TEST_F(PhotoWriterTest, AWriteThatRunsOutOfRoomFailsAndKeepsTheEarlierFile) {
    const QString target = folder("LMN");
    ASSERT_TRUE(PhotoWriter::write(noisyBitmap(4, 4, true), target, NAME).ok);
    const QByteArray earlier = contents(QDir(target).filePath(NAME));
    // A photo under 16 KB used to be committed as an empty file and reported saved.
    for (const int side : {40, 200}) {
        // Before compression the opaque noise is 40 x 40 x 3 = 4,800 bytes or 200 x 200 x 3 =
        // 120,000, so the sides fall on either side of 16 KB.
        SCOPED_TRACE(side);
        PhotoWriter::Result result;
        {
            // The limit lasts only for this inner block, which is why result is declared outside
            // it. It leaves 200 bytes more than the small earlier photo took, too few for either
            // noisy one.
            const fixtures::FileSizeLimit limit(static_cast<rlim_t>(earlier.size()) + 200);
            result = PhotoWriter::write(noisyBitmap(side, side, true), target, NAME);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorString.isEmpty());
        EXPECT_EQ(contents(QDir(target).filePath(NAME)), earlier);
        EXPECT_EQ(entries(target), QStringList{NAME});
    }
}

TEST_F(PhotoWriterTest, APngIsTaggedSrgbAndCarriesItsTextBeforeTheImageData) {
    PhotoWriter::Options options;
    // Characters outside ASCII show that the UTF-8 bytes come back unchanged.
    const QByteArray text = QStringLiteral("{\"steps\": \"élan ✓\"}").toUtf8();
    options.texts.push_back({"Lumeno recipe", text});
    const QByteArray png = PhotoWriter::encode(noisyBitmap(9, 7, true), options);
    EXPECT_EQ(platform::services::PngTextChunk::find(png, "Lumeno recipe"), text);
    const qsizetype srgb = png.indexOf("sRGB");
    const qsizetype itxt = png.indexOf("iTXt");
    const qsizetype idat = png.indexOf("IDAT");
    // indexOf gives -1 for a chunk that is absent, which would pass the "before IDAT" checks
    // below, so presence is checked first.
    EXPECT_GT(srgb, 0);
    EXPECT_GT(itxt, 0);
    EXPECT_LT(srgb, idat);
    EXPECT_LT(itxt, idat);
    EXPECT_EQ(QImage::fromData(png, "png").size(), QSize(9, 7));
}

TEST_F(PhotoWriterTest, AJpegDecodesAtItsSizeWithTransparencyLaidOnWhite) {
    // Left half opaque red, right half fully transparent, so JPEG's blocks stay flat on each.
    raster::BitmapData bitmap(32, 16);
    // The transparent half hides a dark colour, 0x102030, so dropping the alpha instead of
    // blending would show dark pixels where white is expected. The edge at x = 16 falls on a JPEG
    // block boundary.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, x < 16 ? 0xFFD02020u : 0x00102030u);
    PhotoWriter::Options options;
    options.format = platform::services::PhotoFormat::Jpeg;
    // Passed along with the JPEG format on purpose: the write must still succeed, and the last
    // check expects no such text in the file.
    options.texts.push_back({"Lumeno recipe", "{}"});
    const PhotoWriter::Result result = PhotoWriter::write(bitmap, folder("LMN"), NAME_JPEG, options);
    ASSERT_TRUE(result.ok) << result.errorString.toStdString();
    const QByteArray jpeg = contents(result.path);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(jpeg, "jpeg"));
    EXPECT_EQ(image.size(), QSize(32, 16));
    // JPEG is lossy, so each colour channel may differ by up to 3; alpha is not compared.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
               std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    EXPECT_TRUE(near(image.pixel(4, 8), qRgb(0xD0, 0x20, 0x20))) << std::hex << image.pixel(4, 8);
    EXPECT_TRUE(near(image.pixel(28, 8), qRgb(255, 255, 255))) << std::hex << image.pixel(28, 8);
    EXPECT_FALSE(platform::services::PngTextChunk::find(jpeg, "Lumeno recipe"));
}

TEST(PhotoFileNameTest, IsTheIdentifierWithoutDashesBetweenPrefixAndSuffix) {
    const QString name = PhotoFileName::fromIdentifier("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(name, NAME);
    EXPECT_TRUE(PhotoFileName::isPhotoFileName(name));
    const QString jpeg = PhotoFileName::fromIdentifier("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
                                                       platform::services::PhotoFormat::Jpeg);
    EXPECT_EQ(jpeg, NAME_JPEG);
    EXPECT_TRUE(PhotoFileName::isPhotoFileName(jpeg));
    // Each name breaks one rule: dashes left in, lowercase digits, 31 digits instead of 32, an
    // unsupported suffix, and "jpeg" where "jpg" is written.
    for (const char* other :
         {"LMN-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.png", "LMN-0f1e2d3c4b5a69788796a5b4c3d2e1f0.png",
          "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F.png", "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.gif",
          "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.jpeg"})
        EXPECT_FALSE(PhotoFileName::isPhotoFileName(other)) << other;
}

} // namespace
