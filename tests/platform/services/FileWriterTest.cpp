/*
 * Runs FileWriter against a real temporary folder and checks both the target's content and what
 * else is left beside it. A write has to replace the target as a whole or leave the old file as it
 * was, follow a link, and feed a FIFO instead of replacing it. The later tests cover the temporary
 * files a killed write leaves: how they are named, which ones a clean-up removes, and how a lock
 * protects those still in use.
 */
#include "platform/services/FileWriter.h"

#include "support/FifoReader.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::services::FileWriter;

// An unreadable file yields the same empty array as an empty one, so callers compare with content
// that is not empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // Multiplying by 7 alone would repeat every 256 bytes and hide a lost or doubled block. Adding
    // i / 251 shifts the pattern: byte 0 is 0, while byte 256 is 1792 + 1, which wraps to 1.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

class FileWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }
    // Hidden includes the temporary files, whose names start with a dot, and System includes
    // FIFOs; without them the checks for leftovers would miss both.
    QStringList entries() const {
        return QDir(root_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Deleted with its contents when the fixture goes; GoogleTest builds a new fixture, and so a
    // new folder, for each test.
    QTemporaryDir root_;
};

TEST_F(FileWriterTest, ReplacesAFileKeepingItsPermissionsAndLeavesNothingElse) {
    const QString target = path("data.dat");
    ASSERT_TRUE(FileWriter::write(target, "old").ok);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const FileWriter::Result result = FileWriter::write(target, "new content");
    ASSERT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_EQ(contents(target), "new content");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{"data.dat"});
}

TEST_F(FileWriterTest, WritesThroughASymbolicLinkToItsTarget) {
    ASSERT_TRUE(FileWriter::write(path("real.png"), "old").ok);
    ASSERT_TRUE(QFile::link(path("real.png"), path("link.png")));
    ASSERT_TRUE(FileWriter::write(path("link.png"), "new").ok);
    // Renaming a new file over the link's own name would turn the link into a regular file and
    // leave real.png with the old bytes.
    EXPECT_TRUE(QFileInfo(path("link.png")).isSymLink());
    EXPECT_EQ(contents(path("real.png")), "new");
}

TEST_F(FileWriterTest, FailuresAreReportedAndLeaveNoFile) {
    const FileWriter::Result noFolder = FileWriter::write(path("missing/out.png"), "bytes");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.errorString.isEmpty());
    ASSERT_TRUE(QDir(root_.path()).mkdir("folder.png"));
    EXPECT_FALSE(FileWriter::write(path("folder.png"), "bytes").ok);
    EXPECT_EQ(entries(), QStringList{"folder.png"});
}

// A pipe given as the target is fed, not replaced by a regular file, whether or not the write
// would have waited for its reader; more bytes than the pipe holds at once, so a reader slower
// than the writer is waited for.
TEST_F(FileWriterTest, WritesIntoAFifoWithoutReplacingIt) {
    for (const auto fifoReader : {FileWriter::FifoReader::WaitFor, FileWriter::FifoReader::DoNotWaitFor}) {
        SCOPED_TRACE(fifoReader == FileWriter::FifoReader::WaitFor ? "waiting" : "not waiting");
        QFile::remove(path("out.png"));
        fixtures::FifoReader fifo(path("out.png"));
        ASSERT_TRUE(fifo.ready());
        const QByteArray sent = pattern(200'000);
        const FileWriter::Result result = FileWriter::write(path("out.png"), sent, fifoReader);
        EXPECT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_EQ(fifo.finish(), sent);
        EXPECT_TRUE(fifo.stillAFifo());
    }
}

// The programs' own files: a FIFO no one reads fails the write at once, and stays.
TEST_F(FileWriterTest, AFifoWithoutAReaderFailsTheWriteAtOnceAndStays) {
    // Opening a FIFO for writing normally blocks until a reader comes, so a write that waited
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("data.dat")).constData(), 0600), 0);
    const FileWriter::Result result = FileWriter::write(path("data.dat"), "record");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorString.isEmpty());
    struct stat status {};
    EXPECT_TRUE(::lstat(QFile::encodeName(path("data.dat")).constData(), &status) == 0 &&
                S_ISFIFO(status.st_mode));
    EXPECT_EQ(entries(), QStringList{"data.dat"});
}

// A full disk: small writes used to be committed as empty files while reporting success.
TEST_F(FileWriterTest, AWriteBeyondTheRoomLeftFailsAndKeepsTheOldFileByteForByte) {
    const QString target = path("data.dat");
    const QByteArray old = pattern(300);
    ASSERT_TRUE(FileWriter::write(target, old).ok);
    // All three sizes exceed the 512-byte limit, from one that can sit in a write buffer, and so
    // fail only when flushed, to one far larger.
    for (const qsizetype size : {1024, 15 * 1024, 2 * 1024 * 1024}) {
        SCOPED_TRACE(size);
        const int exitCode = fixtures::runWithFileSizeLimit(512, [&] {
            // By default SIGXFSZ kills a process that writes past its limit; once ignored, the
            // write call fails with EFBIG instead, which can be reported.
            FileWriter::ignoreFileSizeSignal();
            return FileWriter::write(target, pattern(size)).ok ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 1) << "0 is a write reported as done, above 128 a killed process";
        EXPECT_EQ(contents(target), old);
        EXPECT_EQ(entries(), QStringList{"data.dat"});
    }
}

TEST_F(FileWriterTest, NamesItsTemporaryFilesOnlyOneWay) {
    // The form is a dot, a name of at least one character, a dot, eight lower-case hexadecimal
    // digits and .part; in the third case the name itself is ".x".
    for (const char* name : {".data.dat.0123abcd.part", ".LMN-1.png.ffffffff.part", "..x.00000000.part"})
        EXPECT_TRUE(FileWriter::isTemporaryName(QString::fromLatin1(name))) << name;
    // Near misses: no leading dot, no name, capital digits, seven or nine digits, a g among them,
    // a changed ending.
    for (const char* name : {"data.dat.0123abcd.part", "..0123abcd.part", ".data.dat.0123ABCD.part",
                             ".data.dat.0123abc.part", ".data.dat.0123abcde.part", ".data.dat.0123abcd.part~",
                             ".data.dat.0123abcg.part", ".data.dat.0123abcd.partial", "data.dat"})
        EXPECT_FALSE(FileWriter::isTemporaryName(QString::fromLatin1(name))) << name;
}

// What a killed write leaves goes; everything else in the folder stays, whatever its kind.
TEST_F(FileWriterTest, RemovesLeftoverTemporaryFilesAndNothingElse) {
    ASSERT_TRUE(FileWriter::write(path("data.dat"), "kept").ok);
    ASSERT_TRUE(FileWriter::write(path(".data.dat.0123abcd.part"), "leftover").ok);
    ASSERT_TRUE(FileWriter::write(path(".LMN-2.png.89abcdef.part"), "").ok);
    ASSERT_TRUE(FileWriter::write(path(".notes.txt.0123ABCD.part"), "a user's file").ok);
    ASSERT_TRUE(QDir(root_.path()).mkdir(".folder.0123abcd.part"));
    ASSERT_TRUE(QFile::link(path("data.dat"), path(".link.0123abcd.part")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(".fifo.0123abcd.part")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(root_.path()).mkdir("inner"));
    ASSERT_TRUE(FileWriter::write(path("inner/.data.dat.0123abcd.part"), "another folder's").ok);

    // Counts two regular files, .data.dat.0123abcd.part and the empty .LMN-2.png.89abcdef.part.
    // The folder, the link and the FIFO match by name but not by kind, the capitals in
    // .notes.txt.0123ABCD.part break the form, and inner is not searched.
    EXPECT_EQ(FileWriter::removeLeftovers(root_.path()), 2);
    EXPECT_EQ(entries(), (QStringList{".fifo.0123abcd.part", ".folder.0123abcd.part", ".link.0123abcd.part",
                                      ".notes.txt.0123ABCD.part", "data.dat", "inner"}));
    EXPECT_EQ(contents(path("data.dat")), "kept");
    EXPECT_TRUE(QFileInfo::exists(path("inner/.data.dat.0123abcd.part")));
    EXPECT_EQ(FileWriter::removeLeftovers(path("missing")), 0);
}

// Another process still writing holds its temporary file locked, as write() does.
TEST_F(FileWriterTest, LeavesATemporaryFileThatAWriteStillHolds) {
    const QByteArray held = QFile::encodeName(path(".data.dat.0123abcd.part"));
    const int fd = ::open(held.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file description, so it holds off removeLeftovers even
    // within one process; closing this sole descriptor releases it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(FileWriter::removeLeftovers(root_.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(path(".data.dat.0123abcd.part")));
    ::close(fd);
    EXPECT_EQ(FileWriter::removeLeftovers(root_.path()), 1);
    EXPECT_TRUE(entries().isEmpty());
}

// A clean-up at the start of a second instance must not take the file the first is writing,
// which would fail its save.
TEST_F(FileWriterTest, ACleanUpRunningBesideWritesNeverCostsOne) {
    std::atomic<bool> writing = true;
    std::thread cleaner([&] {
        while (writing)
            FileWriter::removeLeftovers(root_.path());
    });
    // No ASSERT may stand between starting and joining the thread: an early return would destroy a
    // joinable std::thread, which terminates the program.
    const QByteArray big = pattern(4 * 1024 * 1024);
    int failures = 0;
    for (int i = 0; i < 40; ++i)
        failures += !FileWriter::write(path("photo.png"), big).ok;
    // Must come before join, or the cleaner never leaves its loop.
    writing = false;
    cleaner.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(contents(path("photo.png")), big);
    EXPECT_EQ(entries(), QStringList{"photo.png"});
}

} // namespace
