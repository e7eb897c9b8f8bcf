#pragma once

#include <QString>
#include <QStringList>

namespace platform::services {

// Whether the photo import can read a file, judged from its header by the readers PhotoDecoder
// uses (libjpeg for JPEG, libheif for HEIF and AVIF, Qt's image plugins for the rest), and within the
// decoder's size limit. Only the header is read, so it is cheap enough to try several files in a row; a file
// that passes can still turn out to be damaged further in, and then fails in the import.
class PhotoProbe {
public:
    static bool canRead(const QString& path);
    // The first of the files that canRead(), or empty when none can.
    static QString firstReadable(const QStringList& paths);
};

} // namespace platform::services
