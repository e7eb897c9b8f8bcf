#include "lumeno/photos/DecodeJob.h"

#include "platform/services/photo/PhotoDecoder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace lumeno::photos {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;

DecodeJob::DecodeJob(QString file, int stageWidth, int stageHeight)
    : file_(std::move(file)), stageWidth_(stageWidth), stageHeight_(stageHeight) {}

void DecodeJob::run() {
    try {
        readAndDecode();
    } catch (...) {
        // Nothing may leave a worker thread, which would end the program; memory running out
        // while reading the file is the likely cause, and a photo not opened the outcome.
        photo_.reset();
        facts_.reset();
    }
}

// The bytes are read once and both hashed and decoded, so the facts are those of the very
// picture shown, even if the file changes meanwhile.
void DecodeJob::readAndDecode() {
    // A pipe or a device would keep the worker reading, or waiting to, past the application's
    // end, which waits for its workers.
    const QFileInfo info(file_);
    if (!info.isFile())
        return;
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ImportedPhoto facts;
    facts.file = file_;
    facts.modified = info.lastModified();
    QByteArray bytes = file.readAll();
    file.close();
    facts.size = bytes.size();
    facts.sha1 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    DecodedPhoto decoded = PhotoDecoder::decode(bytes, stageWidth_, stageHeight_);
    // The encoded file is done with before the fitted copy needs its memory.
    bytes = QByteArray();
    if (!decoded.isValid())
        return;
    photo_ = decoded.takeUpright();
    if (!photo_)
        return;
    facts.orientation = decoded.orientation();
    facts.originalScale = decoded.originalScale();
    facts_ = std::move(facts);
}

} // namespace lumeno::photos
