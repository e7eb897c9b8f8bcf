/*
 * Stores preferences as name=value text, one per line, in the same folder that SettingsFile
 * settles on. Loading starts from default preferences and lets each recognised line change them,
 * so a missing or unreadable file simply yields the defaults.
 */
#include "lumeno/data/PreferencesFile.h"

#include "lumeno/data/SettingsFile.h"
#include "platform/services/FileWriter.h"
#include "platform/services/RegularFile.h"

#include <QDir>

namespace lumeno::data {

namespace {

using platform::services::PhotoFormat;

constexpr const char* SAVE_FORMAT = "save-format";

const char* nameOf(PhotoFormat format) {
    return format == PhotoFormat::Jpeg ? "jpeg" : "png";
}

void readLine(const QByteArray& line, PreferencesFile::Preferences& into) {
    const qsizetype equals = line.indexOf('=');
    // Lines without an equals sign are skipped, including the empty piece that split() leaves
    // after the final newline.
    if (equals < 0)
        return;
    const QByteArray name = line.left(equals).trimmed();
    const QByteArray value = line.mid(equals + 1).trimmed();
    // Only "jpeg" has an effect; any other value leaves the format as it was.
    if (name == SAVE_FORMAT && value == nameOf(PhotoFormat::Jpeg))
        into.saveFormat = PhotoFormat::Jpeg;
}

} // namespace

PreferencesFile::PreferencesFile(const QString& folder) : folder_(SettingsFile(folder).folder()) {}

QString PreferencesFile::path() const {
    return QDir(folder_).filePath(FILE_NAME);
}

PreferencesFile::Preferences PreferencesFile::load() const {
    Preferences preferences;
    // A FIFO or a device in its place reads as no file, without waiting on it.
    const platform::services::RegularFile file =
        platform::services::RegularFile::read(path(), MAXIMUM_FILE_SIZE);
    if (!file.isValid())
        return preferences;
    for (const QByteArray& line : file.bytes().split('\n'))
        readLine(line, preferences);
    return preferences;
}

bool PreferencesFile::save(const Preferences& preferences) const {
    // mkpath() also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the save.
    if (!QDir().mkpath(folder_))
        return false;
    const QByteArray bytes = QByteArray(SAVE_FORMAT) + '=' + nameOf(preferences.saveFormat) + '\n';
    return platform::services::FileWriter::write(path(), bytes).ok;
}

} // namespace lumeno::data
