#pragma once

#include "batch/BatchOperation.h"
#include "batch/ValueParser.h"

#include <optional>
#include <string_view>

namespace batch {

// --import WxH: INPUT opened as the application opens a photo on a W × H stage, from the file
// itself rather than from the decoded picture: EXIF orientation, the reduced-scale decode, the
// downscale and the sharpening that follows it, applied at once. A recipe right after it gets
// the picture unsharpened, as the application's history starts, and replays the sharpening itself.
class ImportOperation {
public:
    static BatchOperation make(const ValueParser& parser, std::optional<std::string_view> argument);
};

} // namespace batch
