#pragma once

#include "lumeno/photos/ImportedPhoto.h"
#include "raster/BitmapData.h"

#include <QString>

#include <optional>

namespace lumeno::photos {

// The import's work away from the UI thread: reads the file once, notes its facts, decodes the
// bytes for the stage and makes the fitted, upright bitmap the history will keep. It touches
// nothing but itself, so the UI thread may read it once run() has returned.
class DecodeJob {
public:
    DecodeJob(QString file, int stageWidth, int stageHeight);
    // A picture taken in memory (a camera's still): fitted like a decoded file, with no file.
    DecodeJob(raster::BitmapPtr still, int stageWidth, int stageHeight);

    void run();

    // The photo for the history; none when the file is no regular file, could not be read or
    // decoded, or memory ran out.
    const raster::BitmapPtr& photo() const { return photo_; }
    // Set together with the photo.
    const std::optional<ImportedPhoto>& facts() const { return facts_; }

private:
    void readAndDecode();
    void fitStill();

    QString file_;
    raster::BitmapPtr still_;
    int stageWidth_;
    int stageHeight_;
    raster::BitmapPtr photo_;
    std::optional<ImportedPhoto> facts_;
};

} // namespace lumeno::photos
