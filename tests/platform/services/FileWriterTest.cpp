#include "platform/services/FileWriter.h"

#include "support/FifoReader.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::services::FileWriter;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

class FileWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }
    QStringList entries() const {
        return QDir(root_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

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

// A pipe given as the target is fed, not replaced by a regular file.
TEST_F(FileWriterTest, WritesIntoAFifoWithoutReplacingIt) {
    fixtures::FifoReader fifo(path("out.png"));
    ASSERT_TRUE(fifo.ready());
    const QByteArray sent = pattern(200'000);
    const FileWriter::Result result = FileWriter::write(path("out.png"), sent);
    EXPECT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_EQ(fifo.finish(), sent);
    EXPECT_TRUE(fifo.stillAFifo());
}

// A full disk: small writes used to be committed as empty files while reporting success.
TEST_F(FileWriterTest, AWriteBeyondTheRoomLeftFailsAndKeepsTheOldFileByteForByte) {
    const QString target = path("data.dat");
    const QByteArray old = pattern(300);
    ASSERT_TRUE(FileWriter::write(target, old).ok);
    for (const qsizetype size : {1024, 15 * 1024, 2 * 1024 * 1024}) {
        SCOPED_TRACE(size);
        const int exitCode = fixtures::runWithFileSizeLimit(512, [&] {
            FileWriter::ignoreFileSizeSignal();
            return FileWriter::write(target, pattern(size)).ok ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 1) << "0 is a write reported as done, above 128 a killed process";
        EXPECT_EQ(contents(target), old);
        EXPECT_EQ(entries(), QStringList{"data.dat"});
    }
}

} // namespace
