#include "platform/services/PhotoBrowserDialog.h"

#include "platform/services/photo/HeifDecoder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace platform::services {

namespace {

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

std::optional<QString> PhotoBrowserDialog::browse() {
    const QString file =
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Open a photo"), folder_, nameFilter());
    if (file.isEmpty())
        return std::nullopt;
    folder_ = QFileInfo(file).absolutePath();
    return file;
}

} // namespace platform::services
