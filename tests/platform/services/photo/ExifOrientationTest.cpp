/*
 * Checks that an orientation written into a JPEG can be read back, and that input without a
 * readable EXIF segment gives no value.
 */
#include "PhotoFixtures.h"

#include "platform/services/photo/ExifOrientation.h"

#include <gtest/gtest.h>

namespace {

using platform::services::ExifOrientation;

TEST(ExifOrientationTest, ReadsBackEveryValueItEmbeds) {
    const QByteArray photo = photo_fixtures::jpeg(photo_fixtures::flat(16, 16, 0x808080));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QByteArray tagged = ExifOrientation::embed(photo, orientation);
        EXPECT_EQ(ExifOrientation::read(tagged), orientation);
        // The segment sits right after the start-of-image marker and the rest is untouched.
        EXPECT_TRUE(tagged.startsWith("\xFF\xD8\xFF\xE1"));
        // mid(2) leaves out the photo's own start marker, which the tagged file has in front of
        // the new segment.
        EXPECT_TRUE(tagged.endsWith(photo.mid(2)));
    }
}

TEST(ExifOrientationTest, FindsNoneWithoutAnExifSegment) {
    const QByteArray photo = photo_fixtures::jpeg(photo_fixtures::flat(16, 16, 0x808080));
    EXPECT_EQ(ExifOrientation::read(photo), std::nullopt);
    EXPECT_EQ(ExifOrientation::read(photo_fixtures::encode(photo_fixtures::flat(16, 16, 0), "png")),
              std::nullopt);
    EXPECT_EQ(ExifOrientation::read(QByteArray()), std::nullopt);
    // The length is given because the text holds two zero bytes, at the first of which the array
    // would otherwise end.
    EXPECT_EQ(ExifOrientation::read(QByteArray("Exif\0\0garbage", 13)), std::nullopt);
    // A tagged photo cut inside its EXIF segment.
    EXPECT_EQ(ExifOrientation::read(ExifOrientation::embed(photo, 6).left(20)), std::nullopt);
    // Bytes that are not a JPEG come back unchanged, with no segment added.
    EXPECT_EQ(ExifOrientation::embed(QByteArray("not a jpeg"), 6), QByteArray("not a jpeg"));
}

} // namespace
