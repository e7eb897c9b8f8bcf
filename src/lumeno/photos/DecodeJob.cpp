#include "lumeno/photos/DecodeJob.h"

#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoFile.h"
#include "platform/services/photo/PhotoMetadata.h"
#include "platform/services/photo/SourceFileFacts.h"

#include <QFileInfo>

namespace lumeno::photos {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::PhotoFile;
using platform::services::SourceFileFacts;

DecodeJob::DecodeJob(QString file, int stageWidth, int stageHeight)
    : file_(std::move(file)), stageWidth_(stageWidth), stageHeight_(stageHeight) {}

DecodeJob::DecodeJob(raster::BitmapPtr still, int stageWidth, int stageHeight)
    : still_(std::move(still)), stageWidth_(stageWidth), stageHeight_(stageHeight) {}

void DecodeJob::run() {
    try {
        if (still_)
            fitStill();
        else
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
    // The decoder's own reading: a pipe or a device would keep the worker reading, or waiting
    // to, past the application's end, which waits for its workers. The file's time is taken
    // before its bytes are read, so that a change while they are is told later.
    QFileInfo info(file_);
    info.stat();
    QByteArray bytes;
    {
        const PhotoFile file = PhotoFile::read(file_);
        if (!file.isValid())
            return;
        bytes = file.bytes();
    }
    ImportedPhoto facts;
    facts.file = SourceFileFacts::of(file_, info, bytes);
    // From the same bytes, while they are at hand: the export may find the file gone. A HEIF
    // file's EXIF sits in an item its decoder finds, which hands it to PhotoMetadata::fromExif.
    facts.metadata = platform::services::PhotoMetadata::read(bytes);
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

namespace lumeno::photos {

void DecodeJob::fitStill() {
    DecodedPhoto decoded = PhotoDecoder::fromBitmap(std::move(still_), stageWidth_, stageHeight_);
    if (!decoded.isValid())
        return;
    photo_ = decoded.takeUpright();
    if (!photo_)
        return;
    ImportedPhoto facts;
    facts.originalScale = decoded.originalScale();
    facts_ = std::move(facts);
}

} // namespace lumeno::photos
