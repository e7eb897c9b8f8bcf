#pragma once

#include "picture/recipe/Import.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QFileInfo;

namespace platform::services {

// What tells a photo file again: its path, size, modification time and the SHA-1 of its bytes.
// Reading them reads the whole file, so callers do it off the UI thread.
class SourceFileFacts {
public:
    // None when the file cannot be read.
    static std::optional<recipe::SourceFile> read(const QString& path);
    // The facts of bytes already read from the file at path, whose modification time info holds;
    // for a caller that needs the bytes anyway, so the facts are those of the very bytes it used.
    static recipe::SourceFile of(const QString& path, const QFileInfo& info, const QByteArray& bytes);
    // Whether the file at facts.path is still the one the facts were taken from.
    static bool unchanged(const recipe::SourceFile& facts);
    // The two halves of that: the size and time info tells, which costs no read, and the
    // SHA-1 of the bytes read from the file.
    static bool sameSizeAndTime(const recipe::SourceFile& facts, const QFileInfo& info);
    static bool sameBytes(const recipe::SourceFile& facts, const QByteArray& bytes);

private:
    static recipe::SourceFile make(const QString& path, qint64 size, const QFileInfo& info,
                                   const QByteArray& sha1);
};

} // namespace platform::services
