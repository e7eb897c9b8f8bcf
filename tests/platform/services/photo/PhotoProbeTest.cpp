/*
 * Holds the photo probe to the decoder's verdict and checks which path it picks from a list. Two
 * tests take one good picture, damage copies of it in memory, write each copy to disk and put the
 * same path to both PhotoProbe and PhotoDecoder with one expected answer. A third passes lists of
 * paths and compares the one returned. Cases within a test share its temporary folder, so writing
 * under a used name replaces the earlier file.
 */
#include "HeifFixtures.h"
#include "PhotoFixtures.h"

#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace photo_fixtures;
using platform::services::PhotoDecoder;
using platform::services::PhotoProbe;

class PhotoProbeTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = path_(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile's destructor flushes and closes it on return, so the bytes are on disk before
        // a caller opens the path.
        file.write(bytes);
        return path;
    }

    QString path_(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
};

// Wherever the header settles it, the probe must say what the decoder will do, or several
// dropped files would skip a photo that opens, or pick one that fails.
TEST_F(PhotoProbeTest, AgreesWithTheDecoderOnEveryFileItsHeaderSettles) {
    const QImage picture = quarters(64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF);
    const QByteArray photo = jpeg(picture);
    QByteArray badPrecision = photo;
    // Two length bytes follow the FF C0 marker, so 4 past its start is the sample precision, which
    // is 8 in a baseline JPEG. The encoder must write a baseline frame here: without the marker
    // indexOf gives -1 and byte 3 would change instead.
    badPrecision[badPrecision.indexOf("\xFF\xC0") + 4] = 7;
    // The claimed JPEG size is 10001 x 10000 = 100,010,000 pixels, so it tests the limit closely,
    // while the PNG's 400 million is far beyond it.
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"a JPEG", photo, true},
        {"a PNG", encode(picture, "png"), true},
        {"a BMP", encode(picture, "bmp"), true},
        {"an empty file", QByteArray(), false},
        {"text", QByteArray("a photo, honestly"), false},
        {"a JPEG cut in its header", photo.left(100), false},
        {"a JPEG with a damaged frame header", badPrecision, false},
        {"a JPEG claiming just over 100 megapixels", withFrameSize(photo, 10001, 10000), false},
        {"a PNG claiming 20000 x 20000", pngClaiming(20000, 20000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Named as a JPEG whatever it holds: the content decides, as in the decoder.
        const QString path = write("photo.jpg", c.bytes);
        EXPECT_EQ(PhotoProbe::canRead(path), c.readable);
        EXPECT_EQ(PhotoDecoder::decode(path, 1024, 768).isValid(), c.readable);
    }
    EXPECT_FALSE(PhotoProbe::canRead(path_("missing.jpg")));
    // A folder with a photo's name exists at its path but has no content to read, unlike the
    // missing file above.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("album.jpg"));
    EXPECT_FALSE(PhotoProbe::canRead(path_("album.jpg")));
}

// A HEIF's header is only settled once libheif has found every box it points to within the file.
TEST_F(PhotoProbeTest, AgreesWithTheDecoderOnHeifFiles) {
    if (!heif_fixtures::canEncode(heif_fixtures::Codec::HEVC))
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QByteArray photo =
        heif_fixtures::encodeHeif(quarters(64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
    // The second cut keeps half the bytes ahead of the "mdat" type, so it ends among the boxes
    // before the coded data.
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"a HEIC", photo, true},
        {"a HEIC cut in its coded picture", photo.chopped(1), false},
        {"a HEIC cut in its boxes", photo.left(photo.indexOf("mdat") / 2), false},
        {"a HEIC stating just over 100 megapixels", heif_fixtures::withStatedSize(photo, 10001, 10000),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("IMG_0001.HEIC", c.bytes);
        EXPECT_EQ(PhotoProbe::canRead(path), c.readable);
        EXPECT_EQ(PhotoDecoder::decode(path, 1024, 768).isValid(), c.readable);
    }
}

TEST_F(PhotoProbeTest, FirstReadableSkipsWhatCannotBeReadAndKeepsTheOrder) {
    const QString text = write("notes.png", "not a picture");
    const QString first = write("first.png", encode(flat(8, 8, 0x336699), "png"));
    const QString second = write("second.jpg", jpeg(flat(8, 8, 0x996633)));
    EXPECT_EQ(PhotoProbe::firstReadable({text, path_("gone.jpg"), first, second}), first);
    // The same two files in reverse order give the other answer, so position in the list decides,
    // not the name or format.
    EXPECT_EQ(PhotoProbe::firstReadable({second, first}), second);
    EXPECT_EQ(PhotoProbe::firstReadable({text, path_("gone.jpg")}), QString());
    EXPECT_EQ(PhotoProbe::firstReadable({}), QString());
}

} // namespace
