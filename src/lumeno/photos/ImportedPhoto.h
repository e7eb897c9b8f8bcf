#pragma once

#include "picture/recipe/Import.h"
#include "platform/services/photo/PhotoMetadata.h"

namespace lumeno::photos {

// What an import knew of the photo it opened: the file as it was read, so that it can be found
// and recognised again, and how it was brought to the stage.
struct ImportedPhoto {
    // Of the bytes read.
    recipe::SourceFile file;
    // The EXIF orientation the photo was stood upright from; 1 when it had none.
    int orientation = 1;
    // 1 / the scale the photo was brought to the stage at.
    double originalScale = 1;
    // The EXIF a saved copy carries on; empty when the photo had none.
    platform::services::PhotoMetadata metadata;
};

} // namespace lumeno::photos
