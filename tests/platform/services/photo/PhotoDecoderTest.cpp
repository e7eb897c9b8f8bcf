/*
 * Runs small generated pictures through the photo decoders and checks size, orientation, pixels
 * and refusals. Most tests encode a picture, sometimes damage its bytes or write it to a file,
 * then call PhotoDecoder, which returns a DecodedPhoto. That result is asked for its validity
 * first, then for its sizes, and last for its bitmap through takeUpright. One test drives
 * JpegDecoder directly, to pin the reduced scale it picks before any fitting. JPEG pixels are
 * compared with a tolerance because the format is lossy, PNG pixels exactly.
 */
#include "PhotoFixtures.h"

#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace photo_fixtures;
using platform::services::DecodedPhoto;
using platform::services::JpegDecoder;
using platform::services::PhotoDecoder;

// These carry no alpha, so comparisons with getPixel add 0xFF000000 for an opaque pixel.
constexpr QRgb RED = 0xFF0000;
constexpr QRgb GREEN = 0x00FF00;
constexpr QRgb BLUE = 0x0000FF;
constexpr QRgb WHITE = 0xFFFFFF;

class PhotoDecoderTest : public PhotoFolderTest {};

// The photo's size is as stored in the file, while the expected size is after turning upright. The
// original scale is the number of stored pixels to one fitted pixel.
struct SizeCase {
    const char* name;
    int stageWidth, stageHeight;
    int photoWidth, photoHeight;
    int orientation;
    int expectedWidth, expectedHeight;
    double originalScale;
};

TEST_F(PhotoDecoderTest, FitsTheShorterSideToTheStageAndTurnsSideways) {
    // The shorter side sets the scale and the longer one follows: 2448 / 652 is 3.7546, and 3264 /
    // 3.7546 rounds to 869. Orientation 6 keeps that scale and swaps the result to 652 × 869. On
    // the small screen 960 / 640 is 1.5, which takes 1280 to 853.
    const SizeCase cases[] = {
        {"camera photo on a 768 x 1024 screen", 768, 1024, 3264, 2448, 1, 869, 652, 3.7546},
        {"the same photo stored turned (6)", 768, 1024, 3264, 2448, 6, 652, 869, 3.7546},
        {"the same photo stored upside down (3)", 768, 1024, 3264, 2448, 3, 869, 652, 3.7546},
        {"a small screen still gets 640", 480, 800, 1280, 960, 1, 853, 640, 1.5},
        {"a photo small enough keeps its size", 480, 800, 600, 400, 1, 600, 400, 1},
        {"a panorama fits its shorter side only", 768, 1024, 4000, 1000, 1, 2608, 652, 1.5337},
    };
    constexpr QRgb COLOR = 0x3366CC;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            write("photo.jpg", jpegWithOrientation(flat(c.photoWidth, c.photoHeight, COLOR), c.orientation));
        DecodedPhoto decoded = PhotoDecoder::decode(path, c.stageWidth, c.stageHeight);
        ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
        // Width and height stay those of the stored picture, also for orientation 6; only the
        // upright size is swapped.
        EXPECT_EQ(decoded.width(), c.photoWidth);
        EXPECT_EQ(decoded.height(), c.photoHeight);
        EXPECT_NEAR(decoded.originalScale(), c.originalScale, 0.0001);
        // The upright size is asked for before the bitmap is taken, and the bitmap must then have
        // exactly that size.
        EXPECT_EQ(decoded.uprightWidth(), c.expectedWidth);
        EXPECT_EQ(decoded.uprightHeight(), c.expectedHeight);
        const raster::BitmapPtr photo = decoded.takeUpright();
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->width(), c.expectedWidth);
        EXPECT_EQ(photo->height(), c.expectedHeight);
        EXPECT_TRUE(photo->transparent());
        EXPECT_TRUE(near(photo->getPixel(photo->width() / 2, photo->height() / 2), 0xFF000000u | COLOR, 6));
    }
}

// The expected scale is the smallest number of eighths at which both sides, rounded up, reach the
// minimum. For 869 × 652, 3/8 of 3264 × 2448 gives 1224 × 918, while 2/8 falls short. A side of
// 1000 gives 125 at one eighth and needs two for 126, but 1001 rounds up to 126 and needs only
// one.
TEST(JpegDecoderTest, DecodesAtTheSmallestDctScaleThatCoversTheFittedSize) {
    const struct {
        int width, height, minWidth, minHeight, eighths;
    } cases[] = {
        {3264, 2448, 869, 652, 3},  // 2/8 would give 816 × 612
        {4032, 3024, 1224, 918, 3}, // 2/8 would give 1008 × 756
        {1000, 1000, 125, 125, 1},  // exactly an eighth
        {1000, 1000, 126, 126, 2},  // just over
        {600, 400, 600, 400, 8},    // no reduction
        {1001, 1001, 126, 126, 1},  // libjpeg rounds the scaled size up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " for " << c.minWidth);
        JpegDecoder decoder(jpeg(flat(c.width, c.height, WHITE)));
        // The header comes first, since the scale depends on the picture size it holds.
        ASSERT_TRUE(decoder.readHeader());
        EXPECT_EQ(decoder.scaleEighths(c.minWidth, c.minHeight), c.eighths);
        const raster::BitmapPtr decoded = decoder.read(c.minWidth, c.minHeight);
        ASSERT_TRUE(decoded);
        // Adding 7 before dividing by 8 rounds up as libjpeg does: (1001 + 7) / 8 is 126.
        EXPECT_EQ(decoded->width(), (c.width * c.eighths + 7) / 8);
        EXPECT_EQ(decoded->height(), (c.height * c.eighths + 7) / 8);
    }
}

// Each orientation's stored picture is the upright one (red, green / blue, white, 48 × 32) as a
// camera would store it; the import must give the upright picture back.
TEST_F(PhotoDecoderTest, StandsEveryExifOrientationUpright) {
    // The colours run top left, top right, bottom left, bottom right of the stored picture.
    // Orientation 6 stores green, white / red, blue; a clockwise quarter turn brings red from the
    // bottom left to the top left and green to the top right, which is the upright picture.
    // Orientations 5 to 8 swap the sides, so they are stored 32 × 48.
    const OrientationCase cases[] = {
        {1, 48, 32, RED, GREEN, BLUE, WHITE}, // as stored
        {2, 48, 32, GREEN, RED, WHITE, BLUE}, // mirrored
        {3, 48, 32, WHITE, BLUE, GREEN, RED}, // half turn
        {4, 48, 32, BLUE, WHITE, RED, GREEN}, // upside down
        {5, 32, 48, RED, BLUE, GREEN, WHITE}, // transposed
        {6, 32, 48, GREEN, WHITE, RED, BLUE}, // turned anticlockwise
        {7, 32, 48, WHITE, GREEN, BLUE, RED}, // transposed across the other diagonal
        {8, 32, 48, BLUE, RED, WHITE, GREEN}, // turned clockwise
        {9, 48, 32, RED, GREEN, BLUE, WHITE}, // no such orientation: as stored
    };
    for (const OrientationCase& c : cases) {
        const QByteArray bytes = jpegWithOrientation(storedQuarters(c), c.orientation);
        const QString path = write("turned.jpg", bytes);
        // The same bytes go through both overloads, so reading from a path and from memory must
        // agree.
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << c.orientation << (fromFile ? " from file" : " from bytes"));
            DecodedPhoto decoded =
                fromFile ? PhotoDecoder::decode(path, 1024, 768) : PhotoDecoder::decode(bytes, 1024, 768);
            ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
            const raster::BitmapPtr photo = decoded.takeUpright();
            ASSERT_EQ(photo->width(), 48);
            ASSERT_EQ(photo->height(), 32);
            // The points are the centres of the 24 × 16 quarters, far from the edges where JPEG
            // compression blends neighbouring colours. The wide tolerance still tells the four
            // colours apart.
            EXPECT_TRUE(near(photo->getPixel(12, 8), 0xFF000000u | RED, 40));
            EXPECT_TRUE(near(photo->getPixel(36, 8), 0xFF000000u | GREEN, 40));
            EXPECT_TRUE(near(photo->getPixel(12, 24), 0xFF000000u | BLUE, 40));
            EXPECT_TRUE(near(photo->getPixel(36, 24), 0xFF000000u | WHITE, 40));
        }
    }
}

TEST_F(PhotoDecoderTest, ReadsGreyJpegsAndTransparentPngsWithoutTurning) {
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(0x80);
    DecodedPhoto greyPhoto = PhotoDecoder::decode(jpeg(grey), 1024, 768);
    ASSERT_TRUE(greyPhoto.isValid()) << greyPhoto.errorString().toStdString();
    EXPECT_TRUE(near(greyPhoto.takeUpright()->getPixel(20, 15), 0xFF808080u, 2));

    // A PNG carries no EXIF for the reader: taller than wide, it stays so.
    QImage translucent(30, 40, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 200, 30, 128));
    const QString path = write("translucent.png", encode(translucent, "png"));
    DecodedPhoto pngPhoto = PhotoDecoder::decode(path, 1024, 768);
    ASSERT_TRUE(pngPhoto.isValid()) << pngPhoto.errorString().toStdString();
    EXPECT_EQ(pngPhoto.orientation(), 1);
    const raster::BitmapPtr photo = pngPhoto.takeUpright();
    EXPECT_EQ(photo->width(), 30);
    EXPECT_EQ(photo->height(), 40);
    // The exact value is alpha 0x80 with 10, 200 and 30 as 0A, C8 and 1E. Premultiplied colours
    // would come out at about half that.
    EXPECT_EQ(photo->getPixel(5, 5), 0x800AC81Eu);
}

// RGB and RGBA PNGs decode straight into the bitmap, every other kind through a converted copy;
// either way the bitmap holds what Qt reads, row by row (an odd width catches a wrong row step).
TEST_F(PhotoDecoderTest, EveryKindOfPngDecodesAsStoredToQtsPixels) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Indexed8,
                                  QImage::Format_Grayscale8, QImage::Format_RGBA64}) {
        QImage noise(37, 23, QImage::Format_ARGB32);
        std::uint32_t state = 7;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same
                // noise on every run.
                state = state * 1664525u + 1013904223u;
                // RGB32 has no alpha to store, so its noise is made opaque; the other kinds start
                // from pixels of varying alpha.
                noise.setPixel(x, y, format == QImage::Format_RGB32 ? state | 0xFF000000u : state);
            }
        const QString path = write("kind.png", encode(noise.convertToFormat(format), "png"));
        // The expected pixels are read back from the written file, not taken from the noise:
        // converting to indexed or grey has already changed the colours.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
        DecodedPhoto decoded = PhotoDecoder::decodeAsStored(path);
        ASSERT_TRUE(decoded.isValid()) << format << ": " << decoded.errorString().toStdString();
        const raster::BitmapPtr bitmap = decoded.takeUpright();
        ASSERT_EQ(bitmap->width(), expected.width()) << format;
        ASSERT_EQ(bitmap->height(), expected.height()) << format;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(bitmap->getPixel(x, y), expected.pixel(x, y)) << format << " at " << x << "," << y;
    }
}

TEST_F(PhotoDecoderTest, RefusesWhatIsNoPhotoOrTooLarge) {
    const QByteArray photo = jpeg(quarters(64, 48, RED, GREEN, BLUE, WHITE));
    QByteArray badPrecision = photo;
    // The frame marker takes two bytes and the segment length two more, so offset 4 is the sample
    // precision. Baseline JPEG allows only 8 there.
    badPrecision[badPrecision.indexOf("\xFF\xC0") + 4] = 7;
    const struct {
        const char* name;
        QByteArray bytes;
        // Whether the message must name the size limit. 10001 × 10000 is 100,010,000 pixels, just
        // past 100 million, and the small files must fail for another reason.
        bool tooLarge;
    } cases[] = {
        {"an empty file", QByteArray(), false},
        {"text", QByteArray("a photo, honestly"), false},
        {"a JPEG cut in its header", photo.left(100), false},
        {"a JPEG cut in its image data", photo.left(photo.size() * 2 / 3), false},
        {"a JPEG with a damaged frame header", badPrecision, false},
        {"a JPEG claiming 20000 x 20000", withFrameSize(photo, 20000, 20000), true},
        {"a JPEG claiming just over 100 megapixels", withFrameSize(photo, 10001, 10000), true},
        {"a PNG claiming 20000 x 20000", pngClaiming(20000, 20000), true},
    };
    for (const auto& c : cases) {
        // Every case gets the same .jpg name, the PNG too, so its size refusal has to come from
        // the content and not from the extension.
        const QString path = write("bad.jpg", c.bytes);
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (fromFile ? " from file" : " from bytes"));
            DecodedPhoto decoded =
                fromFile ? PhotoDecoder::decode(path, 1024, 768) : PhotoDecoder::decode(c.bytes, 1024, 768);
            EXPECT_FALSE(decoded.isValid());
            EXPECT_FALSE(decoded.errorString().isEmpty());
            EXPECT_EQ(decoded.errorString().contains("100 megapixels"), c.tooLarge)
                << decoded.errorString().toStdString();
            // Taking the bitmap of a failed decode is allowed and gives null.
            EXPECT_FALSE(decoded.takeUpright());
        }
    }
    EXPECT_FALSE(PhotoDecoder::decode(QDir(folder_.path()).filePath("missing.jpg"), 1024, 768).isValid());
}

// libjpeg only warns when data ends early and fills in the rest, so a cut photo has to be refused
// by the decoder itself. Without the end marker alone, all the image data is still there.
TEST_F(PhotoDecoderTest, AJpegCutAnywhereFailsButOneMissingOnlyItsEndMarkerOpens) {
    const QByteArray photo = jpeg(quarters(320, 240, RED, GREEN, BLUE, WHITE));
    for (int tenth = 1; tenth < 10; ++tenth) {
        SCOPED_TRACE(testing::Message() << "cut at " << tenth << " tenths");
        EXPECT_FALSE(PhotoDecoder::decode(photo.left(photo.size() * tenth / 10), 1024, 768).isValid());
    }
    // Dropping two bytes removes just the end marker only if the file ends with it.
    ASSERT_TRUE(photo.endsWith("\xFF\xD9"));
    DecodedPhoto withoutEnd = PhotoDecoder::decode(photo.chopped(2), 1024, 768);
    ASSERT_TRUE(withoutEnd.isValid()) << withoutEnd.errorString().toStdString();
    EXPECT_EQ(withoutEnd.takeUpright()->width(), 320);
}

TEST_F(PhotoDecoderTest, DamagedImageDataStillOpensAtItsSize) {
    QByteArray photo = jpeg(quarters(320, 240, RED, GREEN, BLUE, WHITE));
    // Garble the middle of the entropy-coded data, keeping clear of markers.
    for (qsizetype i = photo.size() / 2; i < photo.size() / 2 + 64; ++i) {
        const auto byte = static_cast<unsigned char>(photo[i]);
        const auto garbled = static_cast<unsigned char>(byte ^ 0x5A);
        // A byte is left alone if it is 0xFF, would become 0xFF (0xA5 does) or follows one, so no
        // marker is made or broken. Since no change yields 0xFF, testing the already garbled
        // previous byte gives the same answer as the original would.
        if (byte != 0xFF && garbled != 0xFF && static_cast<unsigned char>(photo[i - 1]) != 0xFF)
            photo[i] = char(garbled);
    }
    DecodedPhoto decoded = PhotoDecoder::decode(photo, 1024, 768);
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    // Only the size is checked, as the garbled stretch may decode to other colours.
    EXPECT_EQ(decoded.takeUpright()->width(), 320);
}

} // namespace
