#pragma once

#include <QString>

namespace platform::services {

// The photo the import loads where the device offers neither a camera nor a photo library,
// "testImage_P.jpg": a portrait scene stored turned, with EXIF orientation 6. The build puts it
// beside the programs; an installation, in share/lumeno beside bin.
// The name is the design's: it is the fallback photo users see, not a test fixture.
class TestImage {
public:
    static constexpr const char* FILE_NAME = "testImage_P.jpg";

    // The file found from the running program's folder, or empty.
    static QString path();
    // The file beside executableFolder, else in executableFolder/../share/lumeno; or empty.
    static QString find(const QString& executableFolder);
};

} // namespace platform::services
