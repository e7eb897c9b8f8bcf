/*
 * Checks which files the photo browser offers and where its dialog comes up. The first test
 * compares the name patterns with the formats Qt's image readers report while it runs, so part of
 * what it expects follows the installed plugins. The second takes a real file dialog through
 * fitting and showing on several screen rectangles, then measures its frame and its visible
 * buttons in global coordinates.
 */
#include "platform/services/PhotoBrowserDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QPushButton>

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
    // Equality holds with or without the plugin: it fails both when a pattern is offered that Qt
    // cannot read and when a readable format is left out.
    EXPECT_EQ(patterns.contains("*.webp"), readable.contains("webp"));
    EXPECT_EQ(patterns.contains("*.tiff"), readable.contains("tiff"));
    // Readable but no photo format.
    EXPECT_FALSE(patterns.contains("*.svg"));
    EXPECT_FALSE(patterns.contains("*.xpm"));
    EXPECT_TRUE(PhotoBrowserDialog::nameFilter().startsWith("Photos (*.jpg *.JPG *.jpeg"));
}

// A phone's screen: the dialog came up wider than it, its Open and Cancel buttons off screen.
TEST(PhotoBrowserDialogTest, FitsTheScreenItOpensOnWithItsButtonsInReach) {
    // The last screen starts at x 1920, so a fit that used the size alone and placed the dialog
    // near x 0 would fail there.
    for (const QRect screen : {QRect(0, 0, 480, 800), QRect(0, 0, 1280, 800), QRect(1920, 0, 360, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.x() << " " << screen.width() << " x " << screen.height());
        QFileDialog dialog(nullptr, QStringLiteral("Open a photo"), QDir::tempPath(),
                           PhotoBrowserDialog::nameFilter());
        // The button search below needs Qt's own widgets, which a native dialog would not have as
        // children.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // As the browser does: fitted, shown, and fitted again with its frame.
        PhotoBrowserDialog::fitInto(dialog, screen);
        dialog.show();
        // Showing takes effect through events; the second fit has to see the window with its
        // frame.
        QCoreApplication::processEvents();
        PhotoBrowserDialog::fitInto(dialog, screen);
        QCoreApplication::processEvents();
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << ", " << frame.y() << " " << frame.width() << " x " << frame.height();
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        ASSERT_FALSE(buttons.isEmpty());
        for (const QPushButton* button : buttons) {
            if (!button->isVisible())
                continue;
            // A button's position is relative to its parent, so it is mapped to global coordinates
            // before it is compared with the screen.
            const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
            EXPECT_TRUE(screen.contains(onScreen))
                << button->text().toStdString() << " at " << onScreen.x() << ", " << onScreen.y();
        }
        dialog.hide();
    }
}

} // namespace
