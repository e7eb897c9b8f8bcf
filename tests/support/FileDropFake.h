#pragma once

#include "platform/services/FileDropSource.h"

#include <QString>

// Files dropped on a window that is not there: drop() hands a path to the handler, as the host
// window does for a dropped image file.
class FileDropFake : public platform::services::FileDropSource {
public:
    void setFileDropHandler(FileDropHandler handler) override { handler_ = std::move(handler); }

    // Whether a drop would be taken now.
    bool accepts() const { return static_cast<bool>(handler_); }
    void drop(const QString& path) {
        if (handler_)
            handler_(path);
    }

private:
    FileDropHandler handler_;
};
