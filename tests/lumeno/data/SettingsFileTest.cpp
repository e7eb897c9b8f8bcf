/*
 * Exercises the settings record as a file on disk, in temporary folders that vanish with each
 * test. A save goes through SaveData's encoding and replaces the file as a whole; a load gives
 * back either an equal record or nothing. Failures come back as return values, and a failed save
 * or load must leave what was on disk as it was. The preferences file joins in where both files
 * must cope with a FIFO or a device in their place.
 */
#include "lumeno/data/SettingsFile.h"
#include "lumeno/data/PreferencesFile.h"
#include "platform/services/FileWriter.h"
#include "support/FifoWatchdog.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using lumeno::data::PreferencesFile;
using lumeno::data::SaveData;
using lumeno::data::SettingsFile;

namespace {

// A file that can't be opened reads as empty, just like an empty one, so comparisons need expected
// content that is not empty.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content, and the bytes are on disk once the QFile closes at the end of the
// function. It returns void because a fatal assertion can't be used in a function that returns a
// value; such a failure leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SettingsFile, LivesInTheApplicationDataFolder) {
    EXPECT_EQ(SettingsFile().path(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/data.dat");
}

TEST(SettingsFile, FirstSaveCreatesFolderAndFile) {
    QTemporaryDir root;
    // Neither level of this folder exists yet, so the save has to create both.
    const SettingsFile file(root.filePath("private/deeper"));
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.load());

    ASSERT_TRUE(file.save(SaveData()));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.load(), SaveData());
}

TEST(SettingsFile, SavingReplacesTheWholeFileWithTheSameBytesForTheSameValues) {
    QTemporaryDir root;
    const SettingsFile file(root.path());
    // Much longer than the record, so a save that wrote over the start alone would leave a tail of
    // filler behind.
    writeFile(file.path(), QByteArray(5000, 'x'));
    const SaveData data{6, 3, true, "abc"};
    ASSERT_TRUE(file.save(data));
    const QByteArray first = contentOf(file.path());
    ASSERT_TRUE(file.save(data));
    EXPECT_EQ(contentOf(file.path()), first);
    EXPECT_EQ(file.load(), data);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{"data.dat"})
        << "no temporary file is left";
}

TEST(SettingsFile, DamagedFileLoadsNothingAndStaysUntouched) {
    QTemporaryDir root;
    const SettingsFile file(root.path());
    // The first two bytes are a usual zlib header, so the damage shows only once inflating starts.
    // exists() still says true, since it asks about the file and not its content.
    const QByteArray damaged("\x78\x9C garbage", 10);
    writeFile(file.path(), damaged);
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.load());
    EXPECT_EQ(contentOf(file.path()), damaged);

    writeFile(file.path(), QByteArray(SettingsFile::MAXIMUM_FILE_SIZE + 1, 'x'));
    EXPECT_FALSE(file.load()) << "an oversized file is refused";
}

TEST(SettingsFile, UnwritableFolderFailsQuietly) {
    QTemporaryDir root;
    // A folder can't be created below a regular file, whatever the user's rights, so this fails
    // even for a user who may write anywhere.
    writeFile(root.filePath("blocker"), "a file where the folder should be");
    EXPECT_FALSE(SettingsFile(root.filePath("blocker/inside")).save(SaveData()));
}

// A full disk used to commit the record as an empty file and report it saved.
TEST(SettingsFile, ASaveThatFindsNoRoomFailsAndKeepsTheOldRecord) {
    QTemporaryDir root;
    const SettingsFile file(root.path());
    const SaveData old{6, 3, true, "abc"};
    ASSERT_TRUE(file.save(old));
    const QByteArray before = contentOf(file.path());
    // The limit is far below the size of a record. The save's result travels out as the exit code:
    // 0 for a reported success, 1 for a reported failure.
    const int exitCode = fixtures::runWithFileSizeLimit(8, [&] {
        // On POSIX systems, writing past the limit raises a signal that ends the process by
        // default. With it ignored, the write returns an error that save can report.
        platform::services::FileWriter::ignoreFileSizeSignal();
        return file.save(SaveData{7, 4, true, "abc"}) ? 0 : 1;
    });
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(contentOf(file.path()), before);
    EXPECT_EQ(file.load(), old);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.dat"});
}

// Uses lstat, which neither opens the path nor follows a link, so asking can't block on the FIFO
// and a link to one doesn't count.
bool isFifo(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A FIFO in place of a file used to hold the start for ever, waiting for a writer that never
// came; a device reads as no file too. Neither is replaced.
TEST(SettingsFile, AFifoOrADeviceInPlaceOfEitherFileReadsAsNoneAndIsNeverWaitedOn) {
    QTemporaryDir root;
    const SettingsFile settings(root.path());
    const PreferencesFile preferences(root.path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings.path()).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(preferences.path()).constData(), 0600), 0);
    // Has to be in place before the first call that might open a FIFO; finish() then tells whether
    // one of them waited.
    fixtures::FifoWatchdog watchdog({settings.path(), preferences.path()});
    EXPECT_FALSE(settings.exists());
    EXPECT_FALSE(settings.load());
    EXPECT_FALSE(settings.save(SaveData{6, 3, true, "abc"})) << "no reader takes it";
    EXPECT_EQ(preferences.load(), PreferencesFile::Preferences());
    EXPECT_FALSE(preferences.save({platform::services::PhotoFormat::Jpeg}));
    EXPECT_FALSE(watchdog.finish()) << "waited on a FIFO";
    EXPECT_TRUE(isFifo(settings.path()));
    EXPECT_TRUE(isFifo(preferences.path()));

    // A second folder, because the FIFOs still hold both names in the first. /dev/zero never
    // reaches an end, so reading it like a file to the last byte would not return.
    QTemporaryDir linked;
    for (const QString& path : {SettingsFile(linked.path()).path(), PreferencesFile(linked.path()).path()})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    EXPECT_FALSE(SettingsFile(linked.path()).load());
    EXPECT_EQ(PreferencesFile(linked.path()).load(), PreferencesFile::Preferences());
}

} // namespace
