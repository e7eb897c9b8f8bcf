#pragma once

#include "platform/services/FileDropSource.h"

#include <QStringList>

// Files dropped on a window that is not there: drop() hands paths to the handler, as the host
// window does for dropped image files.
class FileDropFake : public platform::services::FileDropSource {
public:
    void setFileDropHandler(FileDropHandler handler) override { handler_ = std::move(handler); }

    // Whether a drop would be taken now.
    bool accepts() const { return static_cast<bool>(handler_); }
    void drop(const QStringList& paths) {
        if (handler_)
            handler_(paths);
    }

private:
    FileDropHandler handler_;
};
