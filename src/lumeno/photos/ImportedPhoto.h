#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lumeno::photos {

// What an import knew of the photo it opened: the file as it was read, so that it can be found
// and recognised again, and how it was brought to the stage.
struct ImportedPhoto {
    QString file;
    // Of the bytes read.
    qint64 size = 0;
    QDateTime modified;
    // SHA-1 of the bytes read, 20 bytes.
    QByteArray sha1;
    // The EXIF orientation the photo was stood upright from; 1 when it had none.
    int orientation = 1;
    // 1 / the scale the photo was brought to the stage at.
    double originalScale = 1;
};

} // namespace lumeno::photos
