#include "platform/services/PhotoBrowserDialog.h"

#include "platform/services/photo/HeifDecoder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

namespace platform::services {

namespace {

constexpr int WIDE_ENOUGH_FOR_SIDEBAR = 640;

// The formats a photo library holds, each with the file suffixes it goes by. Qt reads them
// through its image plugins, where one is installed, except HEIF and AVIF, which the photo
// decoder reads through libheif itself (format null).
struct PhotoFormat {
    const char* format;
    QStringList suffixes;
};

const PhotoFormat PHOTO_FORMATS[] = {
    {"jpeg", {"jpg", "jpeg"}},
    {"png", {"png"}},
    {"webp", {"webp"}},
    {"bmp", {"bmp"}},
    {"gif", {"gif"}},
    {"tiff", {"tif", "tiff"}},
    {nullptr, HeifDecoder::fileSuffixes()},
};

// The pictures folder when there is one; a dialog given a folder that does not exist would offer
// its name as the file to open instead.
QString startFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures
                                       : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

PhotoBrowserDialog::PhotoBrowserDialog(QWidget* parent) : parent_(parent), folder_(startFolder()) {}

QStringList PhotoBrowserDialog::patterns() {
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const PhotoFormat& photoFormat : PHOTO_FORMATS) {
        if (photoFormat.format && !readable.contains(QByteArray(photoFormat.format)))
            continue;
        for (const QString& suffix : photoFormat.suffixes)
            patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    return patterns;
}

QString PhotoBrowserDialog::nameFilter() {
    return QStringLiteral("Photos (%1)").arg(patterns().join(QLatin1Char(' ')));
}

void PhotoBrowserDialog::fitInto(QFileDialog& dialog, const QRect& available) {
    // The side bar's and the file list's own minimum widths add up to more than a phone's width.
    for (QWidget* part : dialog.findChildren<QWidget*>(QStringLiteral("sidebar")))
        part->setVisible(available.width() >= WIDE_ENOUGH_FOR_SIDEBAR);
    // The window's frame is known once it is shown; until then the dialog alone is fitted.
    const QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
    const QRect room = available.marginsRemoved(frame);
    dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room.size()));
    dialog.setMaximumSize(room.size());
    dialog.resize((dialog.isVisible() ? dialog.size() : dialog.sizeHint()).boundedTo(room.size()));
    QRect placed(QPoint(), dialog.size());
    placed.moveCenter(room.center());
    // A window moves by its frame's corner.
    dialog.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

std::optional<QString> PhotoBrowserDialog::browse() {
    QFileDialog dialog(parent_, QStringLiteral("Open a photo"), folder_, nameFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        fitInto(dialog, available);
        // Once more when it shows, with its frame.
        QTimer::singleShot(0, &dialog, [&dialog, available] { fitInto(dialog, available); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(file).absolutePath();
    return file;
}

} // namespace platform::services
