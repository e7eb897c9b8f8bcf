#pragma once

#include <QStringList>
#include <functional>

namespace platform::services {

// Files the user hands the application from outside it, such as photos dropped on the window.
// Each drop is one or more paths, in the order the user gave them, each naming an existing local
// file with an image's name; the application opens the first it can read, exactly like a photo
// chosen in the file dialog. The desktop's source is the host window; tests use a fake.
class FileDropSource {
public:
    using FileDropHandler = std::function<void(const QStringList& paths)>;

    virtual ~FileDropSource() = default;

    // The handler hears every file from now on; an empty handler makes the source refuse drops,
    // so the desktop shows that nothing would happen.
    virtual void setFileDropHandler(FileDropHandler handler) = 0;
};

} // namespace platform::services
