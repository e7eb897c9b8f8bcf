#pragma once

#include <QByteArray>

namespace platform::services {

// The ICC profile a PNG carries in its iCCP chunk, which Qt's reader keeps to itself and another
// PNG reader might not offer at all; read here from the file's bytes, so the colour conversion
// does not depend on the reader that decodes the pixels.
class PngIccChunk {
public:
    // Larger than any real profile (a big one holds a few megabytes of tables); a chunk that
    // inflates to more is taken as none, so a small file cannot claim a huge allocation.
    static constexpr qsizetype MAX_PROFILE_BYTES = 16 * 1024 * 1024;

    // The inflated profile of the first iCCP chunk before the image data, or empty when the data
    // is no PNG, has no such chunk, or the chunk is damaged.
    static QByteArray read(const QByteArray& png);
};

} // namespace platform::services
