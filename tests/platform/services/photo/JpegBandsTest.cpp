#include "JpegFixtures.h"

#include "platform/services/photo/JpegBands.h"
#include "platform/services/photo/JpegDecoder.h"
#include "raster/ThreadPool.h"
#include "support/PixelHelpers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace jpeg_fixtures;
using platform::services::JpegBands;
using platform::services::JpegDecoder;
using raster::ThreadPool;

// Soft fields with hard edges and grain, so every band's compressed data is of a real size and
// a row decoded from the wrong place shows.
QImage grainyPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = static_cast<int>(noise % 31);
            const int edge = ((x / 97) + (y / 61)) % 2 ? 70 : 0;
            image.setPixel(x, y, qRgb(40 + grain + edge, 30 + 150 * y / height + grain, 200 - grain - edge));
        }
    return image;
}

raster::BitmapPtr decodedOn(int threads, const QByteArray& bytes, int minWidth, int minHeight) {
    ThreadPool::setThreadCount(threads);
    JpegDecoder decoder(bytes);
    if (!decoder.readHeader())
        return nullptr;
    return decoder.read(minWidth, minHeight);
}

struct BandCase {
    std::string name;
    JpegOptions options;
    int width, height;
    int eighths;
    // Whether the file is cut into bands at that scale at all.
    bool banded;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

JpegOptions sampled(J_COLOR_SPACE stored, int lumaHorizontal, int lumaVertical, int restartRows = 0) {
    JpegOptions options = storedAs(stored);
    options.lumaHorizontal = lumaHorizontal;
    options.lumaVertical = lumaVertical;
    options.restartRows = restartRows;
    return options;
}

// libjpeg started on the file as JpegDecoder starts it, for a look at the decode's layout.
class StartedDecode {
public:
    StartedDecode(const QByteArray& bytes, int eighths) {
        info_.err = jpeg_std_error(&errors_);
        jpeg_create_decompress(&info_);
        jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info_, TRUE);
        info_.scale_num = static_cast<unsigned int>(eighths);
        info_.scale_denom = 8;
        info_.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info_);
    }
    ~StartedDecode() { jpeg_destroy_decompress(&info_); }
    StartedDecode(const StartedDecode&) = delete;
    StartedDecode& operator=(const StartedDecode&) = delete;

    const jpeg_decompress_struct& info() const { return info_; }

private:
    jpeg_decompress_struct info_{};
    jpeg_error_mgr errors_{};
};

class JpegBandsTest : public testing::TestWithParam<BandCase> {
protected:
    void TearDown() override { ThreadPool::setThreadCount(0); }
};

TEST_P(JpegBandsTest, GiveTheRowsOfTheWholeDecode) {
    const BandCase& c = GetParam();
    const QByteArray bytes = writeJpeg(grainyPicture(c.width, c.height), c.options);
    const int minWidth = (c.width * c.eighths + 7) / 8;
    const int minHeight = (c.height * c.eighths + 7) / 8;
    const raster::BitmapPtr whole = decodedOn(1, bytes, minWidth, minHeight);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->width(), minWidth);

    ThreadPool::setThreadCount(4);
    const StartedDecode started(bytes, c.eighths);
    EXPECT_EQ(JpegBands::suit(started.info()), c.banded);
    if (c.banded) {
        raster::BitmapData bands(whole->width(), whole->height());
        ASSERT_TRUE(JpegBands::decode(bytes, started.info(), bands));
        EXPECT_TRUE(fixtures::samePixels(bands, *whole));
    }
    for (int threads : {3, 8}) {
        const raster::BitmapPtr decoded = decodedOn(threads, bytes, minWidth, minHeight);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(fixtures::samePixels(*decoded, *whole)) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegBandsTest,
    testing::Values(
        // The chroma's blocks are decoded at twice the luma's scale, so it needs no upsampling.
        BandCase{"subsampled_at_six_eighths", sampled(JCS_YCbCr, 2, 2), 1600, 1200, 6, true},
        BandCase{"full_chroma", sampled(JCS_YCbCr, 1, 1), 1100, 1000, 8, true},
        BandCase{"grey", storedAs(JCS_GRAYSCALE), 1100, 1000, 8, true},
        BandCase{"restart_markers", sampled(JCS_YCbCr, 1, 1, 1), 1100, 1000, 8, true},
        // The last band ends inside a row of blocks.
        BandCase{"height_off_the_blocks", sampled(JCS_YCbCr, 1, 1), 1100, 1003, 8, true},
        // Upsampled chroma blends neighbouring rows: decoded whole.
        BandCase{"subsampled_at_full_size", sampled(JCS_YCbCr, 2, 2), 1100, 1000, 8, false},
        BandCase{"subsampled_across", sampled(JCS_YCbCr, 2, 1), 1100, 1000, 8, false},
        BandCase{"progressive", progressive(), 1100, 1000, 8, false},
        BandCase{"small", sampled(JCS_YCbCr, 1, 1), 900, 900, 8, false}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

// Every row in exactly one band, bands starting on rows of blocks, each later band no longer
// than the one before (it reads its way past them first), also with more bands than rows of
// blocks.
TEST(JpegBandsSplit, CoversEveryRowOnceInShrinkingBandsOfWholeBlockRows) {
    const struct {
        int height, blockRows, bands;
    } cases[] = {{2268, 12, 4}, {1003, 8, 3}, {1000, 16, 2}, {40, 16, 4}, {7, 8, 4}, {500, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " rows, " << c.bands << " bands");
        const std::vector<int> starts = JpegBands::bandStarts(c.height, c.blockRows, c.bands);
        ASSERT_EQ(starts.size(), std::size_t(c.bands) + 1);
        EXPECT_EQ(starts.front(), 0);
        EXPECT_EQ(starts.back(), c.height);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            EXPECT_LE(starts[i - 1], starts[i]);
            if (i + 1 < starts.size()) {
                // A band past the last row of blocks is empty, starting at the end.
                EXPECT_TRUE(starts[i] % c.blockRows == 0 || starts[i] == c.height) << "band " << i;
                // Rounding to whole rows of blocks may make a later band one row of blocks longer.
                EXPECT_LE(starts[i + 1] - starts[i], starts[i] - starts[i - 1] + c.blockRows) << "band " << i;
            }
        }
    }
}

// Damaged data is the whole decode's to recover from, as it would without bands: a band that
// meets it fails, and the decode from the first row gives what it always gave.
TEST(JpegBandsDamageTest, LeaveDamagedFilesToTheWholeDecode) {
    const QByteArray photo = writeJpeg(grainyPicture(1100, 1000), sampled(JCS_YCbCr, 1, 1));
    QByteArray garbled = photo;
    for (qsizetype i = photo.size() * 3 / 4; i < photo.size() * 3 / 4 + 64; ++i) {
        const auto byte = static_cast<unsigned char>(photo[i]);
        const auto changed = static_cast<unsigned char>(byte ^ 0x5A);
        if (byte != 0xFF && changed != 0xFF && static_cast<unsigned char>(photo[i - 1]) != 0xFF)
            garbled[i] = char(changed);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbled", garbled}, {"cut", photo.left(photo.size() / 2)}, {"no end marker", photo.chopped(2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const raster::BitmapPtr whole = decodedOn(1, c.bytes, 1100, 1000);
        const raster::BitmapPtr banded = decodedOn(4, c.bytes, 1100, 1000);
        ASSERT_EQ(bool(banded), bool(whole));
        if (whole) {
            EXPECT_TRUE(fixtures::samePixels(*banded, *whole));
        }
    }
    ThreadPool::setThreadCount(0);
}

} // namespace
