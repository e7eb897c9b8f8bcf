#pragma once

#include <QString>
#include <functional>

namespace platform::services {

// Files the user hands the application from outside it, such as a photo dropped on the window.
// Each path names an existing local image file and is meant to be opened exactly like a photo
// chosen in the file dialog. The desktop's source is the host window; tests use a fake.
class FileDropSource {
public:
    using FileDropHandler = std::function<void(const QString& path)>;

    virtual ~FileDropSource() = default;

    // The handler hears every file from now on; an empty handler makes the source refuse drops,
    // so the desktop shows that nothing would happen.
    virtual void setFileDropHandler(FileDropHandler handler) = 0;
};

} // namespace platform::services
