#pragma once

#include "platform/services/photo/PhotoFormat.h"

#include <QString>

namespace lumeno::data {

// The user's choices that are not counters: a small text file "preferences.txt" beside the
// settings file, one "name=value" a line. The settings file's record is fixed in its form, so
// what was added since lives here. A missing, unreadable or damaged file, or a value not known,
// gives the default for it, silently: a preference is never worth an error.
class PreferencesFile {
public:
    static constexpr const char* FILE_NAME = "preferences.txt";
    // A real file is a line or two; a bigger one is not read.
    static constexpr qint64 MAXIMUM_FILE_SIZE = 4096;

    struct Preferences {
        // The format the save dialog offers first: the one last saved in.
        platform::services::PhotoFormat saveFormat = platform::services::PhotoFormat::Png;

        friend bool operator==(const Preferences&, const Preferences&) = default;
    };

    // In the folder of the settings file: QStandardPaths' application data folder when empty.
    explicit PreferencesFile(const QString& folder);

    QString path() const;
    Preferences load() const;
    // Creates the folder when missing; false when the file could not be written.
    bool save(const Preferences& preferences) const;

private:
    QString folder_;
};

} // namespace lumeno::data
