#pragma once

#include "lumeno/data/SaveData.h"

#include <QString>

#include <optional>

namespace lumeno::data {

// The settings file "data.dat" in the application's private folder. Writes are atomic: a reader,
// or a crash halfway, sees either the old file or the new one, never a torn one.
class SettingsFile {
public:
    static constexpr const char* FILE_NAME = "data.dat";
    // A real file is a few dozen bytes; a bigger one is not read at all.
    static constexpr qint64 MAXIMUM_FILE_SIZE = 1024 * 1024;

    // In QStandardPaths' application data folder.
    SettingsFile();
    // An empty folder is that folder too.
    explicit SettingsFile(const QString& folder);

    const QString& folder() const { return folder_; }
    QString path() const;
    bool exists() const;
    // None when the file is missing, unreadable or damaged.
    std::optional<SaveData> load() const;
    // Creates the folder when missing; false when the file could not be written.
    bool save(const SaveData& data) const;

private:
    QString folder_;
};

} // namespace lumeno::data
