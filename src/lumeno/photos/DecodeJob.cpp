#include "lumeno/photos/DecodeJob.h"

#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/SourceFileFacts.h"

#include <QFile>
#include <QFileInfo>

namespace lumeno::photos {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::SourceFileFacts;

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
    QByteArray bytes = file.readAll();
    file.close();
    ImportedPhoto facts;
    facts.file = SourceFileFacts::of(file_, info, bytes);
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
