/*
 * Checks the compressor that deflates a picture for a PNG in segments: its output must inflate as
 * one zlib stream with all rows present, and must not change with the number of threads. Each
 * layout goes through both parameterised tests, which get their bitmap from picture(). The first
 * inflates the raw stream with zlib and then reads a whole encoded file back through Qt; the
 * second compares the bytes made with one thread and with eight.
 */
#include "platform/services/photo/PngImageData.h"
#include "platform/services/photo/PngEncoder.h"
#include "raster/ThreadPool.h"
#include "support/PixelHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <zlib.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::services::PngEncoder;
using platform::services::PngImageData;

// Noise with smooth stretches, so every filter wins somewhere, in as many segments as a photo.
raster::BitmapPtr picture(int width, int height, bool opaque) {
    raster::BitmapPtr bitmap = fixtures::noiseBitmap(width, height, 3, !opaque);
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width / 2; ++x)
            bitmap->setPixel(x, y, fixtures::argb(opaque ? 255 : 200, x % 256, y % 256, (x + y) % 256));
    return bitmap;
}

QImage decoded(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

struct Layout {
    int width;
    int height;
    bool opaque;
};

std::string nameOf(const Layout& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.opaque ? "Opaque" : "Transparent");
}

void PrintTo(const Layout& c, std::ostream* os) {
    *os << nameOf(c);
}

class PngImageDataTest : public testing::TestWithParam<Layout> {
protected:
    // The thread count belongs to the whole process, so without this reset a count of 1 or 8 would
    // last into later tests. The destructor runs after a failed assertion too.
    ~PngImageDataTest() override { raster::ThreadPool::setThreadCount(0); }
};

// The segments join into one stream whose sum checks and whose rows are all there, and the file
// reads back pixel for pixel.
TEST_P(PngImageDataTest, SegmentsMakeOneStreamOfEveryRow) {
    const Layout& c = GetParam();
    const raster::BitmapPtr bitmap = picture(c.width, c.height, c.opaque);
    ASSERT_GT(static_cast<long long>(c.width) * c.height, 2 * PngImageData::SEGMENT_PIXELS);
    const QByteArray stream = PngImageData::compress(*bitmap, c.opaque, 2);
    // Each PNG row starts with one filter byte: 1001 opaque pixels take 1 + 1001 * 3 = 3004 bytes.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(c.width) * (c.opaque ? 3 : 4);
    // The spare byte lets a stream that inflates to too much show up in length or as an error,
    // instead of passing as exact.
    std::vector<Bytef> rows(rowBytes * c.height + 1);
    uLongf length = static_cast<uLongf>(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(length, rowBytes * c.height);

    const QImage image = decoded(PngEncoder::encode(*bitmap, c.opaque, {}));
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool same = true;
    // An opaque file stores no alpha, so the source pixel's alpha is forced to 255 before
    // comparing.
    for (int y = 0; y < c.height && same; ++y)
        for (int x = 0; x < c.width && same; ++x)
            same = argb.pixel(x, y) == (bitmap->getPixel(x, y) | (c.opaque ? 0xFF000000u : 0));
    EXPECT_TRUE(same);
}

TEST_P(PngImageDataTest, TheBytesDoNotDependOnTheThreadCount) {
    const Layout& c = GetParam();
    const raster::BitmapPtr bitmap = picture(c.width, c.height, c.opaque);
    raster::ThreadPool::setThreadCount(1);
    const QByteArray alone = PngImageData::compress(*bitmap, c.opaque, 2);
    raster::ThreadPool::setThreadCount(8);
    EXPECT_EQ(PngImageData::compress(*bitmap, c.opaque, 2), alone);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngImageDataTest,
                         testing::Values(Layout{1001, 700, true}, Layout{777, 1003, false},
                                         Layout{262145, 3, true}),
                         [](const testing::TestParamInfo<Layout>& info) { return nameOf(info.param); });

} // namespace
