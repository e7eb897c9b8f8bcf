/*
 * Builds the operation that opens INPUT itself: the stage size is parsed at once and captured by
 * two readers, which differ only in the final sharpening. No photo is opened until the runner
 * calls the reader left in place.
 */
#include "batch/ImportOperation.h"

#include "batch/FileError.h"
#include "batch/SilencedStderr.h"
#include "platform/services/photo/PhotoDecoder.h"

namespace batch {

namespace {

// A stage far beyond any screen still gives a bounded photo: the decoder's own limit holds.
constexpr long long MAX_STAGE_PIXELS = 100'000'000;

raster::BitmapPtr importPhoto(const std::string& path, int stageWidth, int stageHeight, bool sharpen) {
    using platform::services::PhotoDecoder;
    const SilencedStderr quiet;
    platform::services::DecodedPhoto decoded =
        PhotoDecoder::decode(QString::fromStdString(path), stageWidth, stageHeight);
    if (!decoded.isValid())
        throw FileError(path + ": cannot open the photo (" + decoded.errorString().toStdString() + ")");
    raster::BitmapPtr photo = decoded.takeUpright();
    if (!photo)
        throw FileError(path + ": not enough memory for the photo");
    // Comes last, so both readers give a picture of the same size and orientation.
    if (sharpen)
        PhotoDecoder::sharpen(*photo, decoded.originalScale());
    return photo;
}

} // namespace

BatchOperation ImportOperation::make(const ValueParser& parser, std::optional<std::string_view> argument) {
    // The argument can be dereferenced unchecked because the option table declares it Required,
    // and the command line reader throws when a Required one is missing.
    const auto stage = parser.size(*argument, MAX_STAGE_PIXELS);
    BatchOperation operation{"import", nullptr};
    operation.read = [stage](const std::string& path) {
        return importPhoto(path, stage.first, stage.second, true);
    };
    operation.readUnsharpened = [stage](const std::string& path) {
        return importPhoto(path, stage.first, stage.second, false);
    };
    return operation;
}

} // namespace batch
