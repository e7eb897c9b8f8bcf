#pragma once

#include "platform/services/PhotoBrowser.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFileDialog;

namespace platform::services {

// The desktop's photo library: the system's file dialog, showing the photo files the import can
// read (JPEG, PNG, WebP, BMP, GIF and TIFF, each where a Qt plugin for it is installed, and
// HEIC, HEIF and AVIF through libheif), starting in
// the user's pictures folder and then wherever the last photo came from.
class PhotoBrowserDialog : public PhotoBrowser {
public:
    explicit PhotoBrowserDialog(QWidget* parent = nullptr);

    bool isSupported() const override { return true; }
    // Modal: returns once the user has picked a file or closed the dialog.
    std::optional<QString> browse() override;

    // The dialog's filter, e.g. "Photos (*.jpg *.JPG *.png *.PNG)".
    static QString nameFilter();
    // The file patterns of the photo formats the import reads, lower and upper case, because the
    // desktop's own dialog matches patterns case-sensitively and cameras name files "IMG_1.JPG".
    static QStringList patterns();
    // Sizes the dialog, with its window frame once it is shown, to fit the screen's free area and
    // centres it there, so that on a screen narrower than the dialog would be its buttons stay
    // in reach; the file list gives up the room, and on a narrow screen the side bar goes.
    static void fitInto(QFileDialog& dialog, const QRect& available);

private:
    QPointer<QWidget> parent_;
    QString folder_;
};

} // namespace platform::services
