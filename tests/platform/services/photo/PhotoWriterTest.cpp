#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/PhotoFileName.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using platform::services::PhotoFileName;
using platform::services::PhotoWriter;

constexpr const char* NAME = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.png";

// Noise, so the PNG cannot shrink to a few bytes.
raster::BitmapData noisyBitmap(int width, int height, bool opaque) {
    raster::BitmapData bitmap(width, height);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        state = state * 1664525u + 1013904223u;
        bitmap.pixels()[i] = opaque ? (state | 0xFF000000u) : state;
    }
    return bitmap;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PhotoWriterTest : public testing::Test {
protected:
    QString folder(const QString& name) const { return QDir(root_.path()).filePath(name); }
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
        ASSERT_GT(png.size(), 26);
        EXPECT_EQ(png[24], 8); // bits per channel
        EXPECT_EQ(png[25], c.colorType);
        QImage image;
        ASSERT_TRUE(image.loadFromData(png, "png"));
        ASSERT_EQ(image.format(), c.readFormat);
        image.convertTo(QImage::Format_ARGB32);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), bitmap.getPixel(x, y)) << x << ", " << y;
    }
}

TEST_F(PhotoWriterTest, CreatesMissingFoldersReplacesTheFileAndLeavesNothingElse) {
    const QString target = folder("home/LMN");
    ASSERT_TRUE(PhotoWriter::write(noisyBitmap(8, 8, true), target, NAME).ok);
    const raster::BitmapData second = noisyBitmap(5, 3, true);
    ASSERT_TRUE(PhotoWriter::write(second, target, NAME).ok);
    EXPECT_EQ(entries(target), QStringList{NAME});
    EXPECT_EQ(QImage(QDir(target).filePath(NAME)).size(), QSize(5, 3));
}

TEST_F(PhotoWriterTest, ReportsAFolderThatCannotBeMade) {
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
    EXPECT_TRUE(QFileInfo(QDir(folder("LMN")).filePath(NAME)).isDir());
}

// Stands in for a full disk: the process may not grow any file beyond a few hundred bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(PhotoWriterTest, AWriteThatRunsOutOfRoomFailsAndKeepsTheEarlierFile) {
    const QString target = folder("LMN");
    ASSERT_TRUE(PhotoWriter::write(noisyBitmap(4, 4, true), target, NAME).ok);
    const QByteArray earlier = contents(QDir(target).filePath(NAME));
    // A photo under 16 KB used to be committed as an empty file and reported saved.
    for (const int side : {40, 200}) {
        SCOPED_TRACE(side);
        PhotoWriter::Result result;
        {
            const FileSizeLimit limit(static_cast<rlim_t>(earlier.size()) + 200);
            result = PhotoWriter::write(noisyBitmap(side, side, true), target, NAME);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorString.isEmpty());
        EXPECT_EQ(contents(QDir(target).filePath(NAME)), earlier);
        EXPECT_EQ(entries(target), QStringList{NAME});
    }
}

TEST(PhotoFileNameTest, IsTheIdentifierWithoutDashesBetweenPrefixAndSuffix) {
    const QString name = PhotoFileName::fromIdentifier("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(name, NAME);
    EXPECT_TRUE(PhotoFileName::isPhotoFileName(name));
    for (const char* other :
         {"LMN-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.png", "LMN-0f1e2d3c4b5a69788796a5b4c3d2e1f0.png",
          "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F.png", "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.jpg"})
        EXPECT_FALSE(PhotoFileName::isPhotoFileName(other)) << other;
}

} // namespace
