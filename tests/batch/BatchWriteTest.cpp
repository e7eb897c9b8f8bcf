/*
 * Runs the batch program in a process of its own and checks what its output path holds afterwards.
 * The first test starts it through a helper that caps the size of written files, then compares the
 * files byte for byte with what they held before. The second gives it a pipe as output and decodes
 * what came through. Input, output and captured error text share the fixture's temporary folder,
 * so leftovers show up in its listing.
 */
#include "support/FifoReader.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

// A file that cannot be opened reads as empty; the size check in the first test rules that out for
// in.png.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How lumeno-batch writes its output when the disk is full or the output is not a file.
class BatchWriteTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Noise, so that its PNG takes a few kilobytes.
    QString writeNoise(const QString& name, int side) const {
        QImage image(side, side, QImage::Format_RGB32);
        std::uint32_t state = 99;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                state = state * 1664525u + 1013904223u;
                image.setPixel(x, y, state | 0xFF000000u);
            }
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return path(name);
    }

    // Runs the program with files limited to `bytes`; its error output lands in errors.txt.
    int runLimited(rlim_t bytes, const QString& input, const QString& output) const {
        const QByteArray program = LUMENO_BATCH_BINARY;
        const QByteArray in = QFile::encodeName(input);
        const QByteArray out = QFile::encodeName(output);
        const QByteArray errors = QFile::encodeName(path("errors.txt"));
        return fixtures::runWithFileSizeLimit(bytes, [&] {
            // O_TRUNC drops the message of the previous run, so errors() returns the latest one
            // alone.
            const int fd = ::open(errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDERR_FILENO);
            ::execl(program.constData(), program.constData(), in.constData(), out.constData(), "--invert",
                    static_cast<char*>(nullptr));
            // Reached only when execl fails, and distinct from the 3 the test expects.
            return 127;
        });
    }

    QString errors() const { return QString::fromUtf8(contents(path("errors.txt"))); }

    QTemporaryDir folder_;
};

TEST_F(BatchWriteTest, AFullDiskExitsThreeAndKeepsTheExistingOutputAndTheInput) {
    const QString input = writeNoise("in.png", 40);
    const QString output = writeNoise("out.png", 8);
    const QByteArray inputBytes = contents(input);
    const QByteArray outputBytes = contents(output);
    // The 40 × 40 noise must encode to well over the 1024-byte limit, or the write could succeed.
    ASSERT_GT(inputBytes.size(), 2048);
    const struct {
        const char* name;
        QString output;
        QByteArray kept;
    } cases[] = {{"another file", output, outputBytes}, {"the input itself", input, inputBytes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runLimited(1024, input, c.output), 3) << "above 128: killed by a signal";
        EXPECT_TRUE(errors().contains("cannot write the file")) << errors().toStdString();
        EXPECT_EQ(contents(c.output), c.kept);
    }
    EXPECT_EQ(contents(input), inputBytes);
    // Hidden files are listed too, so a temporary file left by a failed write would show here.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"errors.txt", "in.png", "out.png"}));
}

TEST_F(BatchWriteTest, AFifoAsOutputIsWrittenToAndStaysAFifo) {
    const QString input = writeNoise("in.png", 40);
    // Opening a FIFO for writing waits for a reader, so the reader is set up first.
    fixtures::FifoReader fifo(path("out.png"));
    ASSERT_TRUE(fifo.ready());
    QProcess process;
    process.start(LUMENO_BATCH_BINARY, {input, path("out.png"), "--invert"});
    const bool finished = process.waitForFinished(60'000);
    // The assertion on `finished` waits until the process is gone and the reader has ended.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const QByteArray received = fifo.finish();
    ASSERT_TRUE(finished);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QImage::fromData(received, "PNG").size(), QSize(40, 40));
    EXPECT_TRUE(fifo.stillAFifo());
}

} // namespace
