#include "PhotoFixtures.h"

#include "platform/services/photo/PhotoDecoder.h"

#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

using namespace photo_fixtures;
using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;

// TIFF and WebP come from Qt's optional plugins (qt6-image-formats-plugins): where they are
// installed, a photo in either opens like any other, colours in place.
void expectPhotoOpens(const char* format) {
    if (!QImageWriter::supportedImageFormats().contains(format))
        GTEST_SKIP() << "Qt has no " << format
                     << " plugin here: scripts/install-deps installs qt6-image-formats-plugins";
    const QImage picture = quarters(96, 64, 0xFFD02020, 0xFF20D020, 0xFF2020D0, 0xFFE0E0E0);
    // Quality 100 makes Qt's WebP writer lossless.
    DecodedPhoto photo = PhotoDecoder::decode(encode(picture, format, 100), 1024, 768);
    ASSERT_TRUE(photo.isValid()) << photo.errorString().toStdString();
    const raster::BitmapPtr bitmap = photo.takeUpright();
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width(), 96);
    ASSERT_EQ(bitmap->height(), 64);
    EXPECT_TRUE(near(bitmap->getPixel(10, 10), 0xFFD02020, 2));
    EXPECT_TRUE(near(bitmap->getPixel(85, 10), 0xFF20D020, 2));
    EXPECT_TRUE(near(bitmap->getPixel(10, 53), 0xFF2020D0, 2));
    EXPECT_TRUE(near(bitmap->getPixel(85, 53), 0xFFE0E0E0, 2));
}

TEST(ImageFormatPlugins, TiffPhotoOpens) {
    expectPhotoOpens("tiff");
}

TEST(ImageFormatPlugins, WebpPhotoOpens) {
    expectPhotoOpens("webp");
}

} // namespace
