/*
 * Checks where the test photo is looked up and that the built one decodes to an upright portrait.
 * The lookup test places files in a temporary folder tree one after another, while the photo test
 * opens the real file from the build's output folder.
 */
#include "platform/services/photo/TestImage.h"
#include "platform/services/photo/ExifOrientation.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::services::ExifOrientation;
using platform::services::PhotoDecoder;
using platform::services::TestImage;

void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(TestImageTest, IsFoundBesideTheProgramFirstThenInTheInstalledShareFolder) {
    QTemporaryDir root;
    const QDir prefix(root.path());
    const QString bin = prefix.filePath("bin");
    ASSERT_TRUE(prefix.mkpath("bin"));
    EXPECT_EQ(TestImage::find(bin), QString());

    const QString installed = prefix.filePath("share/lumeno/testImage_P.jpg");
    touch(installed);
    EXPECT_EQ(TestImage::find(bin), QFileInfo(installed).canonicalFilePath());

    // The installed file is still there, so this result shows the order of the search and not just
    // that the file exists.
    const QString beside = prefix.filePath("bin/testImage_P.jpg");
    touch(beside);
    EXPECT_EQ(TestImage::find(bin), QFileInfo(beside).canonicalFilePath());
}

// The build draws the test photo into its program folder.
TEST(TestImageTest, TheBuiltPhotoIsStoredTurnedAndOpensAsAPortraitWithTheSkyOnTop) {
    const QString path = TestImage::find(QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/bin"));
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Orientation 6 means the stored picture must be turned 90° clockwise for viewing, so 1600 ×
    // 1200 becomes 1200 × 1600 in takeUpright.
    EXPECT_EQ(ExifOrientation::read(file.readAll()), 6);

    auto decoded = PhotoDecoder::decode(path, 1600, 1600);
    ASSERT_TRUE(decoded.isValid()) << decoded.errorString().toStdString();
    EXPECT_EQ(decoded.width(), 1600);
    EXPECT_EQ(decoded.height(), 1200);
    const raster::BitmapPtr photo = decoded.takeUpright();
    ASSERT_EQ(photo->width(), 1200);
    ASSERT_EQ(photo->height(), 1600);
    // Pixels are ARGB: red sits at bits 16 to 23, green at 8 to 15, blue at 0 to 7.
    const std::uint32_t sky = photo->getPixel(600, 20);
    const std::uint32_t meadow = photo->getPixel(100, 1580);
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "blue above red at the top";
    EXPECT_GT((meadow >> 8) & 0xFF, (meadow >> 16) & 0xFF) << "green above red at the bottom";
}

} // namespace
