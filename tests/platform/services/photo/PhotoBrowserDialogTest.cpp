#include "platform/services/PhotoBrowserDialog.h"

#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using platform::services::PhotoBrowserDialog;

TEST(PhotoBrowserDialogTest, FiltersThePhotoFormatsQtReadsInBothCases) {
    const QStringList patterns = PhotoBrowserDialog::patterns();
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    ASSERT_TRUE(readable.contains("png"));
    ASSERT_TRUE(readable.contains("jpeg"));
    // HEIF and AVIF are read by libheif, whatever Qt's plugins.
    for (const char* pattern : {"*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.png", "*.PNG", "*.heic", "*.HEIC",
                                "*.heif", "*.HEIF", "*.avif", "*.AVIF"})
        EXPECT_TRUE(patterns.contains(pattern)) << pattern;
    EXPECT_EQ(patterns.contains("*.webp"), readable.contains("webp"));
    EXPECT_EQ(patterns.contains("*.tiff"), readable.contains("tiff"));
    // Readable but no photo format.
    EXPECT_FALSE(patterns.contains("*.svg"));
    EXPECT_FALSE(patterns.contains("*.xpm"));
    EXPECT_TRUE(PhotoBrowserDialog::nameFilter().startsWith("Photos (*.jpg *.JPG *.jpeg"));
}

} // namespace
