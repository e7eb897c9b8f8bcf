#include "batch/UprightImageFile.h"

#include "batch/FileError.h"
#include "batch/ImageFile.h"
#include "platform/services/photo/ExifOrientation.h"
#include "platform/services/photo/PhotoOrientation.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace batch {

namespace {

// Only a regular file is opened a second time: a pipe or FIFO has given its bytes to the decoder
// already, and opening a FIFO again would wait for a writer that never comes.
int orientationOf(const std::string& path) {
    using platform::services::ExifOrientation;
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
        return ExifOrientation::UPRIGHT;
    return ExifOrientation::read(file.read(UprightImageFile::EXIF_SEARCH_BYTES))
        .value_or(ExifOrientation::UPRIGHT);
}

} // namespace

raster::BitmapPtr UprightImageFile::read(const std::string& path) {
    raster::BitmapPtr stored = ImageFile::read(path);
    try {
        return platform::services::PhotoOrientation::upright(stored, orientationOf(path));
    } catch (const std::bad_alloc&) {
        throw FileError(path + ": not enough memory to stand the picture upright");
    }
}

} // namespace batch
