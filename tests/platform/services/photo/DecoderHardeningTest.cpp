#include "JpegFixtures.h"
#include "PhotoFixtures.h"

#include "platform/services/photo/ImageReaderDecoder.h"
#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace jpeg_fixtures;
using namespace photo_fixtures;
using platform::services::DecodedPhoto;
using platform::services::ImageReaderDecoder;
using platform::services::PhotoDecoder;

constexpr int STAGE_WIDTH = 1024;
constexpr int STAGE_HEIGHT = 768;

class DecoderHardeningTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir folder_;
};

// Decodes on a worker. A decoder that waits on the FIFO regardless is let go, once the test
// has given up on it, by a writer that opens and closes the FIFO; so a fault fails the test
// instead of stalling the suite.
DecodedPhoto decodeUnlessStuck(const QString& path) {
    auto decoding = std::async(std::launch::async, [path] { return PhotoDecoder::decode(path, 1024, 768); });
    if (decoding.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the decoder waits on " << path.toStdString();
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return decoding.get();
}

TEST_F(DecoderHardeningTest, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.jpg")));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.jpg"));
    ASSERT_TRUE(QFile::link(path("fifo.jpg"), path("to-fifo.png")));
    for (const char* name : {"fifo.jpg", "zero.jpg", "folder.jpg", "to-fifo.png"}) {
        SCOPED_TRACE(name);
        const DecodedPhoto decoded = decodeUnlessStuck(path(name));
        EXPECT_FALSE(decoded.isValid());
        EXPECT_EQ(decoded.errorString(), "not a regular file");
    }
    // A link to a photo is the photo.
    write("photo.jpg", jpeg(flat(40, 30, 0x3366CC)));
    ASSERT_TRUE(QFile::link(path("photo.jpg"), path("link.jpg")));
    DecodedPhoto linked = PhotoDecoder::decode(path("link.jpg"), STAGE_WIDTH, STAGE_HEIGHT);
    ASSERT_TRUE(linked.isValid()) << linked.errorString().toStdString();
    EXPECT_EQ(linked.takeUpright()->width(), 40);
}

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(std::uint32_t value) {
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

// A chunk with a true CRC, whose length field may say something else than the data's length.
QByteArray pngChunk(const char* type, const QByteArray& data, std::uint32_t claimedLength) {
    const QByteArray typed = type + data;
    return bigEndian(claimedLength) + typed + bigEndian(crc32(typed));
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    return pngChunk(type, data, static_cast<std::uint32_t>(data.size()));
}

// The PNG with a chunk put in right after IHDR (signature 8 bytes, IHDR 25).
QByteArray pngWith(const QByteArray& chunk) {
    const QByteArray png = encode(flat(16, 16, 0x00FF00), "png");
    return png.left(33) + chunk + png.mid(33);
}

TEST_F(DecoderHardeningTest, APngChunkLongerThanTheFileIsRefusedBeforeLibpngSeesIt) {
    const QByteArray png = encode(flat(16, 16, 0x00FF00), "png");
    const QByteArray filler(4096, 'a');
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"a text chunk claiming 0x7FFFFFF0 bytes", pngWith(pngChunk("tEXt", filler, 0x7FFFFFF0u)), false},
        {"a text chunk claiming 4 GiB", pngWith(pngChunk("tEXt", filler, 0xFFFFFFFFu)), false},
        // The chunk's data would take in every later byte, its CRC and one more.
        {"a text chunk one byte longer than the rest",
         pngWith(pngChunk("tEXt", filler, static_cast<std::uint32_t>(filler.size() + png.size() - 33 + 1))),
         false},
        {"a file cut inside its image data", png.left(png.indexOf("IDAT") + 10), false},
        {"an honest text chunk", pngWith(pngChunk("tEXt", QByteArray("Comment\0hi", 10))), true},
        {"bytes after IEND", png + QByteArray(64, '\xFF'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPhoto decoded = PhotoDecoder::decode(write("chunks.png", c.bytes), STAGE_WIDTH, STAGE_HEIGHT);
        EXPECT_EQ(decoded.isValid(), c.opens) << decoded.errorString().toStdString();
        if (!c.opens && c.bytes.size() > png.size()) {
            EXPECT_TRUE(decoded.errorString().contains("damaged")) << decoded.errorString().toStdString();
        }
    }
}

// A GIF whose screen is `screenWidth` wide and of no height, holding one frame of `width` x 1 at
// row `top`: Qt tells its size from the frame alone, and decodes it as wide as the screen.
QByteArray gifWiderThanItSays(int screenWidth, int top, int width) {
    const auto little = [](int value) {
        QByteArray bytes;
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
        return bytes;
    };
    return "GIF89a" + little(screenWidth) + little(0) + QByteArray(3, '\0') + ',' + little(0) + little(top) +
           little(width) + little(1) + QByteArray("\x10\x02\x02\x44\x01\x00;", 7);
}

// Found by the photo fuzzer: 26 bytes of GIF, said to be 391 x 18944, that Qt decodes to 7168 x
// 18944, 135 megapixels, all made before the decoder could find them too many.
TEST_F(DecoderHardeningTest, AGifLargerThanItSaysIsRefusedBeforeItsPixelsAreMade) {
    const QByteArray small = gifWiderThanItSays(4000, 999, 10);
    for (const auto& [maxPixels, opens] : {std::pair{1'000'000LL, false}, {10'000'000LL, true}}) {
        SCOPED_TRACE(testing::Message() << "at most " << maxPixels << " pixels");
        ImageReaderDecoder decoder(small, maxPixels);
        ASSERT_TRUE(decoder.readHeader());
        EXPECT_EQ(decoder.width() * decoder.height(), 10 * 1000);
        const raster::BitmapPtr decoded = decoder.read();
        EXPECT_EQ(decoded != nullptr, opens);
        if (decoded) {
            EXPECT_EQ(decoded->width(), 4000);
            EXPECT_EQ(decoded->height(), 1000);
        }
    }
    EXPECT_FALSE(
        PhotoDecoder::decode(gifWiderThanItSays(7168, 18688, 391), STAGE_WIDTH, STAGE_HEIGHT).isValid());
}

// Found by the photo fuzzer: Qt's JPEG reader takes data for a JPEG by its first two bytes, and
// announces an uninitialised pixel format for "\xFF\xD8\xDC", which set Qt's allocation limit.
TEST_F(DecoderHardeningTest, DataThatOnlyStartsLikeAJpegIsRefusedWhicheverDecoderSeesIt) {
    const QByteArray startOnly("\xFF\xD8\xDC", 3);
    EXPECT_FALSE(PhotoDecoder::decode(startOnly, STAGE_WIDTH, STAGE_HEIGHT).isValid());
    ImageReaderDecoder qt(startOnly, PhotoDecoder::MAX_PIXELS);
    EXPECT_FALSE(qt.readHeader() && qt.read());
    // Everything after the start marker is libjpeg's to judge, which skips stray bytes.
    const QByteArray photo = jpeg(flat(40, 30, 0x3366CC));
    DecodedPhoto strayBytes =
        PhotoDecoder::decode(photo.left(2) + "\x01\x02" + photo.mid(2), STAGE_WIDTH, STAGE_HEIGHT);
    ASSERT_TRUE(strayBytes.isValid()) << strayBytes.errorString().toStdString();
    EXPECT_TRUE(near(strayBytes.takeUpright()->getPixel(20, 15), 0xFF3366CCu, 6));
}

// A picture with detail in every block, so each scan has coefficients to refine.
QImage detailed(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x * x + y) & 0xFF, (x ^ y) & 0xFF));
    return image;
}

TEST_F(DecoderHardeningTest, ProgressiveJpegsOpenWithinAWorkBudgetOfAFewPlainDecodes) {
    const QImage image = detailed(320, 240);
    const QByteArray tenScans = writeJpeg(image, progressive());
    // Three scans per component, as some cameras write: DC, then the AC band in two parts.
    std::vector<jpeg_scan_info> spectralOnly;
    for (int c = 0; c < 3; ++c) {
        spectralOnly.push_back({1, {c, 0, 0, 0}, 0, 0, 0, 0});
        spectralOnly.push_back({1, {c, 0, 0, 0}, 1, 5, 0, 0});
        spectralOnly.push_back({1, {c, 0, 0, 0}, 6, 63, 0, 0});
    }
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"libjpeg's standard ten scans", tenScans, true},
        {"spectral selection only", writeJpeg(image, withScans(spectralOnly)), true},
        {"a baseline file", writeJpeg(image), true},
        {"the last scan sent once more", withLastScanRepeated(tenScans, 1), true},
        {"the last scan sent 490 more times", withLastScanRepeated(tenScans, 490), false},
        {"every coefficient in 11 steps of approximation", writeJpeg(image, withScans(deepApproximation(10))),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPhoto decoded = PhotoDecoder::decode(c.bytes, STAGE_WIDTH, STAGE_HEIGHT);
        ASSERT_EQ(decoded.isValid(), c.opens) << decoded.errorString().toStdString();
        if (c.opens) {
            const raster::BitmapPtr photo = decoded.takeUpright();
            EXPECT_TRUE(near(photo->getPixel(100, 100), 0xFF000000u | image.pixel(100, 100), 40));
        } else {
            EXPECT_TRUE(decoded.errorString().contains("scans")) << decoded.errorString().toStdString();
        }
    }
}

QImage colourBands(int width, int height) {
    return quarters(width, height, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00);
}

TEST_F(DecoderHardeningTest, CmykAndYcckJpegsGiveQtsColoursAndRefuseToBeCut) {
    for (const J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
        const QByteArray file = writeJpeg(detailed(96, 64), storedAs(stored));
        DecodedPhoto decoded = PhotoDecoder::decode(file, STAGE_WIDTH, STAGE_HEIGHT);
        ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
        const raster::BitmapPtr photo = decoded.takeUpright();
        // Qt's reader takes the channels as inverted too; both must agree to the byte.
        const QImage qt = QImage::fromData(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(photo->width(), qt.width());
        ASSERT_EQ(photo->height(), qt.height());
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                ASSERT_EQ(photo->getPixel(x, y), qt.pixel(x, y)) << x << ", " << y;

        for (int tenth = 3; tenth < 10; tenth += 3) {
            SCOPED_TRACE(testing::Message() << "cut at " << tenth << " tenths");
            const QByteArray cut = file.left(file.size() * tenth / 10);
            EXPECT_FALSE(PhotoDecoder::decode(cut, STAGE_WIDTH, STAGE_HEIGHT).isValid());
            EXPECT_FALSE(PhotoDecoder::decode(write("cut.jpg", cut), STAGE_WIDTH, STAGE_HEIGHT).isValid());
        }
    }
}

TEST_F(DecoderHardeningTest, ALargeCmykJpegIsDecodedAtAReducedScale) {
    DecodedPhoto decoded = PhotoDecoder::decode(writeJpeg(colourBands(3200, 2400), storedAs(JCS_CMYK)),
                                                STAGE_WIDTH, STAGE_HEIGHT);
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    EXPECT_EQ(decoded.width(), 3200);
    const raster::BitmapPtr photo = decoded.takeUpright();
    EXPECT_EQ(photo->width(), decoded.uprightWidth());
    EXPECT_TRUE(near(photo->getPixel(photo->width() / 4, photo->height() / 4), 0xFFFF0000u, 8));
    EXPECT_TRUE(near(photo->getPixel(photo->width() * 3 / 4, photo->height() * 3 / 4), 0xFFFFFF00u, 8));
}

TEST_F(DecoderHardeningTest, DecodingAsStoredKeepsTheFullSizeAndLeavesTheTurnToTheCaller) {
    const QString photo = write("turned.jpg", jpegWithOrientation(colourBands(2000, 1000), 6));
    DecodedPhoto decoded = PhotoDecoder::decodeAsStored(photo);
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    EXPECT_EQ(decoded.scale(), 1);
    const raster::BitmapPtr stored = decoded.takeUpright();
    ASSERT_EQ(stored->width(), 2000);
    ASSERT_EQ(stored->height(), 1000);
    EXPECT_TRUE(near(stored->getPixel(500, 250), 0xFFFF0000u, 8));
    EXPECT_EQ(PhotoDecoder::decodeAsStored(path("missing.jpg")).isValid(), false);
}

} // namespace
