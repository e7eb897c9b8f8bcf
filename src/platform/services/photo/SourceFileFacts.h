#pragma once

#include "picture/recipe/Import.h"

#include <QString>

#include <optional>

namespace platform::services {

// What tells a photo file again: its path, size, modification time and the SHA-1 of its bytes.
// Reading them reads the whole file, so callers do it off the UI thread.
class SourceFileFacts {
public:
    // None when the file cannot be read.
    static std::optional<recipe::SourceFile> read(const QString& path);
    // Whether the file at facts.path is still the one the facts were taken from.
    static bool unchanged(const recipe::SourceFile& facts);
};

} // namespace platform::services
