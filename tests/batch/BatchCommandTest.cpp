/*
 * Checks the batch program from the outside: its exit status, its error text and the files it
 * leaves behind. The tests write small pictures into the fixture's temporary folder, start the
 * program with an argument list, then read the output back with QImage or as raw PNG bytes. Status
 * 0 means a finished job, 2 a bad argument and 3 a file that cannot be read or written; the
 * failing cases also require that no output file exists. The free helper functions work on fixed
 * byte offsets in the PNG header, both to inspect outputs and to forge an input with a false size.
 */
#include "platform/services/photo/HeifFixtures.h"
#include "platform/services/photo/PhotoFixtures.h"
#include "support/BatchProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using fixtures::BatchRun;

// Runs the built lumeno-batch program on files in a fresh folder.
class BatchCommandTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    BatchRun run(const QStringList& arguments) const { return fixtures::runBatch(arguments); }

    // A 4 × 2 picture: top row red, green, blue, half-transparent white; bottom row greys.
    QString writeFixture(const QString& name, const char* format = "PNG") const {
        // The format needs an alpha channel, or the fourth pixel would lose its transparency
        // before the program sees it.
        QImage image(4, 2, QImage::Format_ARGB32);
        const QRgb pixels[] = {qRgb(255, 0, 0),           qRgb(0, 255, 0),    qRgb(0, 0, 255),
                               qRgba(255, 255, 255, 128), qRgb(10, 10, 10),   qRgb(60, 60, 60),
                               qRgb(120, 120, 120),       qRgb(240, 240, 240)};
        // Index i runs row by row: i = 5 lands on column 5 % 4 = 1, row 5 / 4 = 1, which is the
        // grey 60.
        for (int i = 0; i < 8; ++i)
            image.setPixel(i % 4, i / 4, pixels[i]);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }

    // Stores the bytes unchanged, so the name may disagree with the content. The QFile destructor
    // flushes and closes the file before the caller can use the returned path.
    QString writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Sorted by name and without folders, so a test can compare the whole list and notice a stray
    // extra file as well as a missing one.
    QStringList entries() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }

    // GoogleTest builds a new fixture for each test, so no files carry over between tests, and the
    // folder is deleted with the fixture.
    QTemporaryDir folder_;
};

// The CRC-32 that PNG chunks use, computed bit by bit with the reflected polynomial. It starts
// from all ones and is inverted at the end, so empty input gives 0.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
        // and would flip the upper 24 bits of the register too.
        crc ^= static_cast<std::uint8_t>(byte);
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied just when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four existing bytes, most significant first, as PNG stores its integers: 20000 is
// 0x4E20 and becomes 00 00 4E 20. The array must already reach offset + 3.
void putBigEndian(QByteArray& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A file that cannot be opened gives an empty array, which depthAndColourType turns into (0, 0),
// so a missing output shows up as a failed comparison rather than a read out of bounds.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The IHDR's bit depth and colour type.
std::pair<int, int> depthAndColourType(const QByteArray& png) {
    // The 8-byte signature, the chunk's length and type, and the 4-byte width and height take up
    // bytes 0 to 23, so the depth is byte 24 and the colour type byte 25.
    return png.size() > 26 ? std::pair<int, int>(png[24], png[25]) : std::pair<int, int>(0, 0);
}

TEST_F(BatchCommandTest, RunsOperationsLeftToRightAndWritesAnOpaquePictureAsRgb) {
    const QString input = writeFixture("in.png");
    const BatchRun result = run({input, path("out.png"), "--invert", "--rotate", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();

    // 8 bits, colour type 2: RGB without alpha, as the application saves an opaque photo.
    EXPECT_EQ(depthAndColourType(contents(path("out.png"))), std::pair(8, 2));

    const QImage out(path("out.png"));
    ASSERT_EQ(out.size(), QSize(2, 4));
    // Turned clockwise: the top row is the left column read bottom up; inverted and opaque.
    EXPECT_EQ(out.pixel(0, 0), qRgb(245, 245, 245));
    // The source's top-left red, inverted to cyan. The first column of a clockwise turn holds the
    // old bottom row, the second the old top row.
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 255, 255));
    // This was the half-transparent white pixel at (3, 0). Inverting makes it black with full
    // alpha, which is what lets the output be saved without an alpha channel.
    EXPECT_EQ(out.pixel(1, 3), qRgb(0, 0, 0));
    EXPECT_EQ(entries(), (QStringList{"in.png", "out.png"}));
}

TEST_F(BatchCommandTest, KeepsAlphaAndReadsOptionalArguments) {
    const QString input = writeFixture("in.png");
    // --vignette without values takes the defaults, so the next option is not its argument.
    const BatchRun result = run({input, path("out.png"), "--mirror", "--vignette", "--flip", "--time"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(depthAndColourType(contents(path("out.png"))), std::pair(8, 6)); // RGB with alpha
    const QImage out = QImage(path("out.png")).convertToFormat(QImage::Format_ARGB32);
    // Mirror and flip together are a half turn, so (0, 1) shows the source's (3, 0) and (3, 1)
    // shows its (0, 0). Both keep their exact values, so the default vignette between them must
    // leave these corner pixels alone.
    EXPECT_EQ(out.pixel(0, 1), qRgba(255, 255, 255, 128));
    EXPECT_EQ(out.pixel(3, 1), qRgb(255, 0, 0));
    const QStringList lines = result.errors.trimmed().split('\n');
    // One line for each of the three operations, in the order they ran; --time itself adds none,
    // although it comes last on the command line.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("mirror ") && lines[0].endsWith(" ms")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("vignette "));
    EXPECT_TRUE(lines[2].startsWith("flip "));
}

TEST_F(BatchCommandTest, DecodesJpegAndAppliesLibraryOperations) {
    const QString input = writeFixture("in.jpg", "JPEG");
    // The crop leaves 2 × 2 pixels and the resize makes them 4 × 4, so the size checked below
    // depends on both having run. JPEG is lossy, so no exact colours are compared.
    const BatchRun result = run({input, path("out.png"), "--preset", "blackAndWhite", "--crop", "1,0,2,2",
                                 "--resize", "4x4", "--effects", "B & W;Negative", "--sepia", "30,0.33,20"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QImage out(path("out.png"));
    ASSERT_EQ(out.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
}

// The content decides, whatever the name says: phones and cameras name their files in capitals.
// libheif turns each as its transform boxes say, so the output is the picture as it is seen.
TEST_F(BatchCommandTest, ReadsHeicHeifAndAvifPicturesAsTheyAreSeen) {
    using namespace heif_fixtures;
    // Stored upright as 48 wide and 64 high: green and white on top, red and blue below. A
    // clockwise quarter turn makes it 64 × 48 with red top left and white bottom right, which the
    // two samples below look for.
    const QImage stored = photo_fixtures::quarters(48, 64, 0x00FF00, 0xFFFFFF, 0xFF0000, 0x0000FF);
    const struct {
        const char* name;
        Codec codec;
    } cases[] = {{"IMG_0001.HEIC", Codec::HEVC}, {"still.heif", Codec::HEVC}, {"Frame.Avif", Codec::AV1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!canEncode(c.codec)) {
            // A missing encoder counts as a failure instead of being skipped silently, but the
            // loop goes on so the other codec is still tried.
            ADD_FAILURE() << "this libheif has no " << nameOf(c.codec) << " encoder; the case did not run";
            continue;
        }
        const QString input = writeBytes(c.name, encodeHeif(stored, turned(c.codec, 6, 6)));
        const BatchRun result = run({input, path("out.png")});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QImage out(path("out.png"));
        ASSERT_EQ(out.size(), QSize(64, 48));
        // Both samples lie at the centre of a quarter, (16, 12) and (48, 36), far from the edges
        // where lossy coding blends neighbouring colours.
        EXPECT_TRUE(photo_fixtures::near(out.pixel(16, 12), 0xFFFF0000u, 24))
            << std::hex << out.pixel(16, 12);
        EXPECT_TRUE(photo_fixtures::near(out.pixel(48, 36), 0xFFFFFFFFu, 24))
            << std::hex << out.pixel(48, 36);
        // The cases share one output name, so the file is removed to keep a later case from
        // passing on an earlier picture.
        QFile::remove(path("out.png"));
    }
}

// Every zlib level keeps the pixels; the higher ones trade time for a smaller file.
TEST_F(BatchCommandTest, PngLevelChangesTheFileSizeButNotThePixels) {
    QImage gradient(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
    ASSERT_TRUE(gradient.save(path("in.png"), "PNG"));
    QList<qsizetype> sizes;
    for (const char* level : {"0", "2", "9"}) {
        const QString output = path(QString("out%1.png").arg(level));
        const BatchRun result = run({path("in.png"), output, "--png-level", level});
        ASSERT_EQ(result.exitCode, 0) << level << ": " << result.errors.toStdString();
        // Brings the decoded picture to the same 32-bit layout as the gradient, without which the
        // byte comparison of rows would mean nothing.
        const QImage out = QImage(output).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(out.size(), gradient.size()) << level;
        for (int y = 0; y < out.height(); ++y)
            ASSERT_EQ(std::memcmp(out.constScanLine(y), gradient.constScanLine(y), out.bytesPerLine()), 0)
                << level << ", row " << y;
        sizes.append(contents(output).size());
    }
    // The order of the sizes follows the order of the levels: level 0 stores the data
    // uncompressed, so it must be largest, and 9 smallest.
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
}

TEST_F(BatchCommandTest, BadArgumentsEndWithStatusTwoAndOneLine) {
    const QString input = writeFixture("in.png");
    const QString output = path("out.png");
    // Covers too few and too many paths, unknown names, missing or malformed values, and values
    // just past a limit, such as 101 for --sharpness or 10 and -1 for --png-level. 20000x20000 has
    // modest sides but 400 million pixels. In "1,2,3;4,5" the first group is complete and the
    // second is one number short.
    const QStringList cases[] = {
        {},
        {input},
        {input, output, "extra"},
        {input, output, "--nonsense"},
        {input, output, "--rotate"},
        {input, output, "--rotate", "half"},
        {input, output, "--preset", "sunset"},
        {input, output, "--matrix", "1,0,0"},
        {input, output, "--vignette", "000000,000000,0,0.5,50"},
        {input, output, "--vignette", "00000g,000000,0,0.5,50,255"},
        {input, output, "--effect", "Nope"},
        {input, output, "--resize", "0x5"},
        {input, output, "--resize", "20000x20000"},
        {input, output, "--sharpness", "101"},
        {input, output, "--brightness-contrast", "x,-"},
        {input, output, "--blemish", "1,2"},
        {input, output, "--redeye", "1,2,3;4,5"},
        {input, output, "--threads", "0"},
        {input, output, "--png-level", "10"},
        {input, output, "--png-level", "-1"},
        {input, output, "--png-level"},
        {input, output, "--box-blur", "2,2,1000000"},
    };
    for (const QStringList& arguments : cases) {
        const BatchRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.errors.count('\n'), 1) << result.errors.toStdString();
        // The cases share one output path and none may create it, so a file left by any case would
        // also fail those after it.
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(BatchCommandTest, UnreadableInputsAndUnwritableOutputsEndWithStatusThree) {
    // Writes good.png as a side effect; the unwritable-output check at the end of the test reads
    // that file again as its valid input.
    const QByteArray png = [&] {
        QFile file(writeFixture("good.png"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // A valid header claiming 20000 × 20000 pixels, with its checksum fixed so only the size is wrong.
    QByteArray huge = png;
    putBigEndian(huge, 16, 20000);
    putBigEndian(huge, 20, 20000);
    // The checksum covers the chunk's type and its 13 data bytes, 4 + 13 = 17 bytes from offset
    // 12, and is stored right after them at 29. It must be computed after both sides are
    // overwritten.
    putBigEndian(huge, 29, crc32(huge.mid(12, 17)));

    const QString inputs[] = {
        path("missing.png"),
        writeBytes("noise.png", QByteArray("this is not a picture at all")),
        writeBytes("truncated.png", png.left(png.size() / 2)),
        writeBytes("empty.jpg", QByteArray()),
        writeBytes("huge.png", huge),
        // Empty where this libheif has no HEVC encoder, and refused all the same.
        writeBytes("cut.HEIC",
                   heif_fixtures::encodeHeif(photo_fixtures::flat(64, 48, 0x808080)).chopped(100)),
    };
    for (const QString& input : inputs) {
        const BatchRun result = run({input, path("out.png"), "--invert"});
        EXPECT_EQ(result.exitCode, 3) << input.toStdString();
        EXPECT_TRUE(result.errors.contains(input)) << result.errors.toStdString();
        EXPECT_EQ(result.errors.count('\n'), 1) << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }

    // The input is good and the parent folder does not exist, so the error has to name the output
    // path instead of the input.
    const QString unwritable = path("no-such-folder/out.png");
    const BatchRun result = run({path("good.png"), unwritable});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.errors.contains(unwritable)) << result.errors.toStdString();
}

TEST_F(BatchCommandTest, HelpListsTheOperations) {
    const QString input = writeFixture("in.png");
    QProcess process;
    // Started directly because the help goes to standard output, which is read here. The wait is
    // limited to 60 seconds, so a hanging program fails the test.
    process.start(LUMENO_BATCH_BINARY, {"--help"});
    ASSERT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* option :
         {"--matrix", "--redeye", "--effects", "--box-blur", "--threads", "--time", "Emboss"})
        EXPECT_TRUE(help.contains(option)) << option;
}

} // namespace
