/*
 * Checks that a text written into a PNG by PngEncoder is found again by its keyword, and that the
 * search gives nothing for damaged or foreign files. smallPng() encodes a 3 x 2 picture with the
 * given texts; pngWithText() lists a text with another keyword first, so that the search has a
 * chunk to pass over.
 */
#include "platform/services/photo/PngTextChunk.h"

#include "platform/services/photo/PngEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using platform::services::PngEncoder;
using platform::services::PngTextChunk;

const QByteArray TEXT = QString::fromUtf8("{\"version\":1,\"note\":\"Ünïcode ✓\"}").toUtf8();

QByteArray smallPng(std::vector<PngEncoder::Text> texts = {}) {
    raster::BitmapData bitmap(3, 2);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        bitmap.pixels()[i] = 0xFF336699u;
    PngEncoder::Options options;
    options.texts = std::move(texts);
    return PngEncoder::encode(bitmap, true, options);
}

QByteArray pngWithText() {
    return smallPng({{"Other", "not this one"}, {"Lumeno recipe", TEXT}});
}

TEST(PngTextChunk, AWrittenChunkIsFoundAgainAndLeavesThePictureReadable) {
    const QByteArray png = pngWithText();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(PngTextChunk::find(png, "Lumeno recipe"), TEXT);
    // A keyword must match whole; this one is just a prefix of the stored one.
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
    const QByteArray png = pngWithText();
    QByteArray lyingLength = png;
    // This is the length's highest byte, so the chunk now claims at least 0x7F000000 bytes, far
    // past the end of the file but still positive as a signed 32-bit number.
    lyingLength[png.indexOf("iTXt") - 4] = '\x7F'; // the first iTXt chunk's length
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", {}},
                 {"not a PNG", "GIF89a and then some more bytes to make it long enough"},
                 {"cut inside the chunk", png.left(png.indexOf("Lumeno recipe") + 20)},
                 {"a length past the end", lyingLength},
                 {"no such chunk", smallPng()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PngTextChunk::find(c.bytes, "Lumeno recipe"));
    }
}

} // namespace
