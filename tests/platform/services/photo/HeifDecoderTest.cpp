/*
 * Encodes pictures as HEIF or AVIF in memory, decodes them again and compares sizes, pixels and
 * error texts with what is expected. The pictures have a different colour in each quarter, so one
 * sample per quarter shows a wrong turn or mirroring. Bad files are made by cutting or patching
 * the bytes of a good one. The tests go through PhotoDecoder, and the reduction test also drives
 * HeifDecoder directly, reading its header before asking for a reduction or the pixels. Tests that
 * encode need libheif's encoder for the codec and skip or fail without it; the file type test
 * needs none.
 */
#include "HeifFixtures.h"
#include "PhotoFixtures.h"

#include "platform/services/photo/HeifDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "support/PixelLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace heif_fixtures;
using namespace photo_fixtures;
using platform::services::DecodedPhoto;
using platform::services::HeifDecoder;
using platform::services::PhotoDecoder;

// These carry no alpha; expectQuarters adds an opaque one before it compares.
constexpr QRgb RED = 0xFF0000;
constexpr QRgb GREEN = 0x00FF00;
constexpr QRgb BLUE = 0x0000FF;
constexpr QRgb WHITE = 0xFFFFFF;

// The helper reports through a flag because GTEST_SKIP returns only from the function it stands
// in: the test body itself has to skip. An empty result with the flag false means that the encoder
// was there but encoding failed.
class HeifDecoderTest : public PhotoFolderTest {
protected:
    // The file, or a skip when this libheif has no encoder for the codec.
    static QByteArray heifOrSkip(const QImage& picture, const HeifOptions& options, bool& skipped) {
        skipped = !canEncode(options.codec);
        return skipped ? QByteArray() : encodeHeif(picture, options);
    }
};

// Samples the middle of each quarter, far from the edges where lossy coding and scaling mix
// neighbouring colours. For 64 x 48 the points are (16, 12), (48, 12), (16, 36) and (48, 36).
void expectQuarters(const raster::BitmapData& photo, QRgb topLeft, QRgb topRight, QRgb bottomLeft,
                    QRgb bottomRight, int tolerance) {
    const int w = photo.width();
    const int h = photo.height();
    EXPECT_TRUE(near(photo.getPixel(w / 4, h / 4), 0xFF000000u | topLeft, tolerance));
    EXPECT_TRUE(near(photo.getPixel(3 * w / 4, h / 4), 0xFF000000u | topRight, tolerance));
    EXPECT_TRUE(near(photo.getPixel(w / 4, 3 * h / 4), 0xFF000000u | bottomLeft, tolerance));
    EXPECT_TRUE(near(photo.getPixel(3 * w / 4, 3 * h / 4), 0xFF000000u | bottomRight, tolerance));
}

// Each file stores the picture as a camera turned that way would, says so in its transform
// boxes, and carries an EXIF orientation of 6 besides, as phones write both: the photo must
// come out upright, turned once by libheif and never again by the EXIF value.
TEST_F(HeifDecoderTest, StandsEveryOrientationUprightOnceWhateverTheExifSays) {
    // Each row gives the orientation, the stored size and the stored colours: top left, top right,
    // bottom left, bottom right. Orientation 6 is seen after a quarter turn clockwise, which takes
    // the stored bottom left, red, to the top left and the stored top left, green, to the top
    // right, so 48 x 64 becomes the expected 64 x 48.
    const OrientationCase cases[] = {
        {1, 64, 48, RED, GREEN, BLUE, WHITE}, // as stored
        {2, 64, 48, GREEN, RED, WHITE, BLUE}, // mirrored
        {3, 64, 48, WHITE, BLUE, GREEN, RED}, // half turn
        {4, 64, 48, BLUE, WHITE, RED, GREEN}, // upside down
        {5, 48, 64, RED, BLUE, GREEN, WHITE}, // transposed
        {6, 48, 64, GREEN, WHITE, RED, BLUE}, // turned anticlockwise
        {7, 48, 64, WHITE, GREEN, BLUE, RED}, // transposed across the other diagonal
        {8, 48, 64, BLUE, RED, WHITE, GREEN}, // turned clockwise
    };
    for (const Codec codec : {Codec::HEVC, Codec::AV1}) {
        if (!canEncode(codec)) {
            // A missing encoder is a failure here and not a skip, so lost coverage is noticed; the
            // loop goes on so that the other codec is still tested.
            ADD_FAILURE() << "this libheif has no " << nameOf(codec) << " encoder; the " << nameOf(codec)
                          << " cases did not run";
            continue;
        }
        for (const OrientationCase& c : cases) {
            // The EXIF value stays 6 in every case. Were it applied as well, even the picture
            // stored upright would come out 48 x 64.
            const QByteArray bytes = encodeHeif(storedQuarters(c), turned(codec, c.orientation, 6));
            ASSERT_FALSE(bytes.isEmpty());
            const QString path = write("turned.heic", bytes);
            // The same file is read by all three entries, since each has to leave the EXIF value
            // alone.
            const struct {
                const char* how;
                DecodedPhoto decoded;
            } reads[] = {
                {"for the stage", PhotoDecoder::decode(path, 1024, 768)},
                {"from bytes", PhotoDecoder::decode(bytes, 1024, 768)},
                {"as stored", PhotoDecoder::decodeAsStored(path)},
            };
            for (auto read : reads) {
                SCOPED_TRACE(testing::Message()
                             << nameOf(codec) << " orientation " << c.orientation << " read " << read.how);
                ASSERT_TRUE(read.decoded.isValid()) << read.decoded.errorString().toStdString();
                // Nothing is left for the caller to turn, even from decodeAsStored, which hands a
                // JPEG over unturned: here libheif has already applied the transform boxes.
                EXPECT_EQ(read.decoded.orientation(), 1);
                EXPECT_EQ(read.decoded.width(), 64);
                EXPECT_EQ(read.decoded.height(), 48);
                const raster::BitmapPtr photo = read.decoded.takeUpright();
                ASSERT_TRUE(photo);
                ASSERT_EQ(photo->width(), 64);
                ASSERT_EQ(photo->height(), 48);
                // Any two of the four colours differ by 255 in some channel, so 24 allows for
                // coding loss in a small picture but not for swapped quarters.
                expectQuarters(*photo, RED, GREEN, BLUE, WHITE, 24);
            }
        }
    }
}

TEST_F(HeifDecoderTest, ALargePhotoIsDecodedWholeThenReducedByWholeBlocksBeforeItIsFitted) {
    bool skipped = false;
    const QByteArray bytes = heifOrSkip(quarters(2000, 1500, RED, GREEN, BLUE, WHITE), {}, skipped);
    if (skipped)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    // A 1024 x 768 stage fits the shorter side to 652: 869 x 652, which halving still covers.
    HeifDecoder decoder(bytes);
    ASSERT_TRUE(decoder.readHeader()) << decoder.errorString().toStdString();
    // The reduction is the largest whole divisor that still leaves both sides at least as long as
    // asked. Halving gives 1000 x 750, enough for 869 x 652, while a third gives 667 x 500, too
    // small.
    EXPECT_EQ(decoder.reduction(869, 652), 2);
    EXPECT_EQ(decoder.reduction(1000, 750), 2);
    // One column more than half the width is enough to rule out halving, though the height would
    // still do.
    EXPECT_EQ(decoder.reduction(1001, 750), 1);
    EXPECT_EQ(decoder.reduction(2000, 1500), 1);
    EXPECT_EQ(decoder.reduction(500, 375), 4);
    // ceil(2000 / 3) = 667 still covers 667; a third of 1500 is 500.
    EXPECT_EQ(decoder.reduction(667, 500), 3);
    // The decoder stops at the whole divisor and returns 1000 x 750, not the size asked for; the
    // rest of the scaling is left to its caller.
    const raster::BitmapPtr reduced = decoder.read(869, 652);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->width(), 1000);
    EXPECT_EQ(reduced->height(), 750);
    expectQuarters(*reduced, RED, GREEN, BLUE, WHITE, 6);

    DecodedPhoto decoded = PhotoDecoder::decode(bytes, 1024, 768);
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    // The width and height reported are those of the original, whatever size the pixels were
    // reduced to.
    EXPECT_EQ(decoded.width(), 2000);
    EXPECT_EQ(decoded.height(), 1500);
    // The scale comes from the shorter side: 1500 / 652 is about 2.3006. The width, rounded from
    // 869.33 to 869, would give about 2.3015, which the tolerance of 0.0001 tells apart.
    EXPECT_NEAR(decoded.originalScale(), 1500.0 / 652, 0.0001);
    const raster::BitmapPtr photo = decoded.takeUpright();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 869);
    EXPECT_EQ(photo->height(), 652);
    expectQuarters(*photo, RED, GREEN, BLUE, WHITE, 6);
}

TEST_F(HeifDecoderTest, CutDamagedOrOversizedFilesFailWithTheirReason) {
    bool skipped = false;
    const QByteArray photo = heifOrSkip(quarters(64, 48, RED, GREEN, BLUE, WHITE), {}, skipped);
    if (skipped)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    // The cuts below are measured from this position, so the box has to be found before they mean
    // anything.
    const qsizetype data = photo.indexOf("mdat");
    ASSERT_GT(data, 0);
    QByteArray damagedBoxes = photo;
    // The meta box's item locations, garbled.
    const qsizetype locations = damagedBoxes.indexOf("iloc");
    // Overwrites the 20 bytes after the box type, starting with the version and flags and the
    // field widths, and leaves the box's own size and type intact.
    for (qsizetype i = locations + 4; i < locations + 24; ++i)
        damagedBoxes[i] = char(0xFF);
    // The reason is a part of the error text, not the whole of it. 10001 x 10000 is 100,010,000
    // pixels, just 10,000 over the limit, whereas the 4000 x 3000 grid is only 12 megapixels and
    // so has to be refused for disagreeing with the stated size.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut after its file type", photo.left(40), "cannot be read"},
        {"cut in its boxes", photo.left(data / 2), ""},
        {"cut in its coded picture", photo.left(data + (photo.size() - data) / 2), "ends before the picture"},
        {"cut one byte short", photo.chopped(1), "ends before the picture"},
        {"with garbled item locations", damagedBoxes, ""},
        {"stating 20000 x 20000", withStatedSize(photo, 20000, 20000), "100 megapixels"},
        {"stating just over 100 megapixels", withStatedSize(photo, 10001, 10000), "100 megapixels"},
        {"stating a smaller size than it holds", withStatedSize(photo, 32, 24), ""},
        // Within the limits, so that libheif would allocate it if it could.
        {"its grid stating a larger picture than its size does", withGridSize(photo, 4000, 3000),
         "larger than it states"},
    };
    for (const auto& c : cases) {
        const QString path = write("bad.heic", c.bytes);
        // Files and bytes enter through different overloads, and both must refuse the same damage
        // for the same reason.
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (fromFile ? " from file" : " from bytes"));
            DecodedPhoto decoded =
                fromFile ? PhotoDecoder::decode(path, 1024, 768) : PhotoDecoder::decode(c.bytes, 1024, 768);
            ASSERT_FALSE(decoded.isValid());
            EXPECT_FALSE(decoded.errorString().isEmpty());
            EXPECT_TRUE(decoded.errorString().contains(c.reason)) << decoded.errorString().toStdString();
            // A failed decode hands out a null picture, which callers can test for.
            EXPECT_FALSE(decoded.takeUpright());
        }
    }
}

// Item lengths three bytes wide make libheif hand the codec a stream cut from the wrong bytes;
// dav1d refuses it (and libheif's plugin keeps the buffer, which the sanitizers' leak list
// names).
TEST_F(HeifDecoderTest, ItemLocationsOfAWidthNoFileUsesFailForEitherCodec) {
    for (const Codec codec : {Codec::HEVC, Codec::AV1}) {
        SCOPED_TRACE(nameOf(codec));
        if (!canEncode(codec)) {
            ADD_FAILURE() << "this libheif has no " << nameOf(codec) << " encoder; the case did not run";
            continue;
        }
        HeifOptions options;
        options.codec = codec;
        const QByteArray photo = encodeHeif(quarters(64, 48, RED, GREEN, BLUE, WHITE), options);
        ASSERT_FALSE(photo.isEmpty());
        // Widths of 4 and 3 are packed into one byte as 0x43. The lengths are then read as three
        // bytes each, which shifts every field after them.
        DecodedPhoto decoded = PhotoDecoder::decode(withItemFieldWidths(photo, 4, 3), 1024, 768);
        EXPECT_FALSE(decoded.isValid());
        // Only the presence of a reason is checked, since the two codecs need not fail with the
        // same words.
        EXPECT_FALSE(decoded.errorString().isEmpty());
        EXPECT_FALSE(decoded.takeUpright());
    }
}

TEST_F(HeifDecoderTest, NoMemoryForThePicturesCopyIsAFailureThatSaysSo) {
    bool skipped = false;
    const QByteArray photo = heifOrSkip(quarters(64, 48, RED, GREEN, BLUE, WHITE), {}, skipped);
    if (skipped)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    // One pixel fewer than the 3072 the picture needs. The limit is set after encoding, so that it
    // bears on the decode alone.
    const PixelLimit limit(64 * 48 - 1);
    DecodedPhoto decoded = PhotoDecoder::decode(photo, 1024, 768);
    EXPECT_FALSE(decoded.isValid());
    EXPECT_EQ(decoded.errorString(), "not enough memory for the picture");
}

TEST(HeifFileTypeTest, KnowsHeifAndAvifByTheirFileTypeBoxOnly) {
    const auto fileType = [](const char* brand) {
        // Builds a whole 24-byte box (0x18): size, type, main brand, four zero bytes and two
        // compatible brands, four bytes each. The literal is split because the "f" of "ftyp" would
        // otherwise be read as another digit of the hex escape, and its length is given because it
        // starts with zero bytes.
        return QByteArray("\0\0\0\x18"
                          "ftyp",
                          8) +
               brand + QByteArray("\0\0\0\0", 4) + "mif1" + brand;
    };
    EXPECT_TRUE(HeifDecoder::isHeif(fileType("heic")));
    EXPECT_TRUE(HeifDecoder::isHeif(fileType("avif")));
    EXPECT_TRUE(HeifDecoder::isHeif(fileType("mif1")));
    // A file type box is not enough by itself: its brand has to be a known one.
    EXPECT_FALSE(HeifDecoder::isHeif(QByteArray("\0\0\0\x18"
                                                "ftypisom",
                                                12)));
    // Eleven bytes end inside the main brand, leaving "hei", so there is no complete brand to
    // compare.
    EXPECT_FALSE(HeifDecoder::isHeif(fileType("heic").left(11)));
    EXPECT_FALSE(HeifDecoder::isHeif(encode(flat(4, 4, WHITE), "png")));
    EXPECT_FALSE(HeifDecoder::isHeif(QByteArray()));
}

} // namespace
