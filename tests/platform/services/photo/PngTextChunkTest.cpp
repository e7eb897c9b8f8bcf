#include "platform/services/photo/PngTextChunk.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using platform::services::PngTextChunk;

QByteArray smallPng() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0xFF336699u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

const QByteArray TEXT = QString::fromUtf8("{\"version\":1,\"note\":\"Ünïcode ✓\"}").toUtf8();

TEST(PngTextChunk, AnInsertedChunkIsFoundAgainAndLeavesThePictureReadable) {
    const QByteArray png = PngTextChunk::insert(smallPng(), "Lumeno recipe", TEXT);
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(PngTextChunk::find(png, "Lumeno recipe"), TEXT);
    EXPECT_FALSE(PngTextChunk::find(png, "Lumeno"));
    // Qt checks every chunk's CRC and reads the text of iTXt chunks itself.
    QBuffer buffer(const_cast<QByteArray*>(&png));
    QImageReader reader(&buffer, "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.text("Lumeno recipe").toUtf8(), TEXT);
}

TEST(PngTextChunk, DamagedOrForeignFilesGiveNothing) {
    const QByteArray png = PngTextChunk::insert(smallPng(), "Lumeno recipe", TEXT);
    QByteArray lyingLength = png;
    lyingLength[33] = '\x7F'; // the iTXt chunk's length, right after the header chunk
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", {}},
                 {"not a PNG", "GIF89a and then some more bytes to make it long enough"},
                 {"cut inside the chunk", png.left(50)},
                 {"a length past the end", lyingLength},
                 {"no such chunk", smallPng()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PngTextChunk::find(c.bytes, "Lumeno recipe"));
    }
    EXPECT_TRUE(PngTextChunk::insert("not a PNG at all, but long enough to look", "k", "t").isEmpty());
}

} // namespace
