/*
 * Keeps the settings record in one file inside a folder that is settled at construction. Loading
 * reads the file whole, up to a size cap, and leaves the judging of its content to
 * SaveData::decode; saving encodes first and hands the finished bytes to the file writer. Neither
 * keeps a copy of the record here, so each load reads the disk again.
 */
#include "lumeno/data/SettingsFile.h"

#include "platform/services/FileWriter.h"
#include "platform/services/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumeno::data {

SettingsFile::SettingsFile() : SettingsFile(QString()) {}

SettingsFile::SettingsFile(const QString& folder)
    : folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder) {
}

QString SettingsFile::path() const {
    return QDir(folder_).filePath(FILE_NAME);
}

bool SettingsFile::exists() const {
    return QFileInfo(path()).isFile();
}

std::optional<SaveData> SettingsFile::load() const {
    // A FIFO or a device in its place reads as no file, without waiting on it.
    const platform::services::RegularFile file =
        platform::services::RegularFile::read(path(), MAXIMUM_FILE_SIZE);
    if (!file.isValid())
        return std::nullopt;
    const QByteArray& bytes = file.bytes();
    return SaveData::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
}

bool SettingsFile::save(const SaveData& data) const {
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // stops the save.
    if (!QDir().mkpath(folder_))
        return false;
    const std::vector<std::uint8_t> bytes = data.encode();
    const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
    return platform::services::FileWriter::write(path(), view).ok;
}

} // namespace lumeno::data
