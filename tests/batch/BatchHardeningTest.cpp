/*
 * Feeds the batch program files, arguments and limits that could make it hang, overflow or run out
 * of memory, and checks that it ends cleanly in a known status. Refused jobs must give one error
 * line and no output, which expectRefused checks for bad files; extreme but valid jobs must give a
 * picture of the right size and colour. Inputs are built in memory by the helper functions or made
 * directly in the temporary folder. A test can also change the child's environment, or set
 * childSetUp_ before calling run() to limit the process.
 */
#include "support/BatchProgram.h"
#include "support/Sanitizers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using fixtures::BatchRun;

// Runs the built lumeno-batch program on hostile files and arguments in a fresh folder.
class BatchHardeningTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Reads childSetUp_ at the time of the call, so a test must assign it before run() for it to
    // have an effect.
    BatchRun run(const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const {
        return fixtures::runBatch(arguments, environment, childSetUp_);
    }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QString writePicture(const QString& name, const QImage& image, const char* format) const {
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }

    // A failed run names the file in one line of its own, and leaves no output behind.
    void expectRefused(const BatchRun& result, int exitCode, const QString& named) const {
        EXPECT_EQ(result.exitCode, exitCode) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(named)) << result.errors.toStdString();
        EXPECT_EQ(result.errors.count('\n'), 1) << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }

    QTemporaryDir folder_;
    // Does nothing by default. It is a member of the fixture, so a hook set by one test is gone in
    // the next.
    std::function<void()> childSetUp_ = [] {};
};

QImage flat(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Encodes in memory so that a test can cut or splice the bytes before they become a file. The
// progressive flag matters to JPEG here; the PNG callers leave it off.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

TEST_F(BatchHardeningTest, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
    // Opening a FIFO for reading blocks until someone writes to it, and nobody does here, so a
    // program that simply opened its input would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("x.jpg")).constData(), 0600), 0);
    // The link has a picture's name but leads to a device that supplies zeros without end, so
    // reading it to the end would never finish.
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.jpg")));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.png"));
    for (const char* name : {"x.jpg", "zero.jpg", "folder.png"}) {
        SCOPED_TRACE(name);
        const BatchRun result = run({path(name), path("out.png"), "--invert"});
        expectRefused(result, 3, path(name));
        EXPECT_TRUE(result.errors.contains("not a regular file")) << result.errors.toStdString();
    }
}

TEST_F(BatchHardeningTest, HostilePicturesEndInOneLineWithoutLibpngsOwn) {
    const QByteArray png = encoded(flat(16, 16, 0xFF00FF00), "png");
    // A text chunk right after IHDR whose length says 0x7FFFFFF0, in a file of a few kilobytes.
    const QByteArray lyingText = png.left(33) + QByteArray("\x7F\xFF\xFF\xF0tEXt", 8) +
                                 QByteArray(4096, 'a') + QByteArray(4, '\0') + png.mid(33);
    // libjpeg's ten progressive scans, the last of them sent 490 times more.
    const QByteArray progressive = encoded(flat(64, 64, 0xFF3366CC), "jpeg", true);
    // FF DA starts a scan. Inside compressed scan data an FF byte is followed by 00 or a restart
    // marker, so the last match is the real start of the last scan.
    const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
    // Drops the closing FF D9 marker so that more scans can follow; it is put back after the loop.
    // Each copy runs from the last scan's marker up to that end marker, which makes 10 + 490 = 500
    // scans in all.
    QByteArray repeatedScans = progressive.chopped(2);
    for (int i = 0; i < 490; ++i)
        repeatedScans += progressive.mid(lastScan, progressive.size() - 2 - lastScan);
    repeatedScans += "\xFF\xD9";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"lying.png", lyingText, "damaged"},
        {"scans.jpg", repeatedScans, "scans"},
        {"cut.png", png.left(png.size() - 20), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun result = run({write(c.name, c.bytes), path("out.png")});
        expectRefused(result, 3, path(c.name));
        EXPECT_TRUE(result.errors.contains(c.reason)) << result.errors.toStdString();
        // libpng's default handlers print straight to standard error, so its name there would mean
        // its own message got out beside the program's line.
        EXPECT_FALSE(result.errors.contains("libpng")) << result.errors.toStdString();
    }
}

TEST_F(BatchHardeningTest, SvgTextIsDrawnWithoutADisplayOrAChosenPlatform) {
    const QString svg = write("label.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60">
<rect width="200" height="60" fill="white"/>
<text x="10" y="45" font-family="DejaVu Sans" font-size="40" fill="black">Lumeno</text>
</svg>)");
    // A copy of the current environment with the display variables taken out, so the result does
    // not depend on whether the tests run in a desktop session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(variable);
    const BatchRun result = run({svg, path("out.png")}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QImage out(path("out.png"));
    ASSERT_EQ(out.size(), QSize(200, 60));
    // The white rectangle alone would already give the right size, so dark pixels are counted to
    // prove that the text was drawn.
    int dark = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            dark += qGray(out.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
}

TEST_F(BatchHardeningTest, SidesBeyondWhatPngHoldsAreBadArgumentsBeforeAnyWork) {
    const QString input = writePicture("in.png", flat(4, 2, 0xFFFF0000), "png");
    // These sizes have few pixels, 1000001x1 being about one million, so it is the side that is
    // refused. The last case puts the long side in the middle of the chain, where the operations
    // around it must not hide it.
    const QStringList cases[] = {
        {"--resize", "1000001x1"},
        {"--resize", "1x1000001"},
        {"--crop", "0,0,1000001,1"},
        {"--crop", "-5,-5,2,1000001"},
        {"--invert", "--resize", "1000001x2", "--sepia", "30"},
    };
    for (const QStringList& operations : cases) {
        SCOPED_TRACE(operations.join(' ').toStdString());
        const BatchRun result = run(QStringList{input, path("out.png")} + operations);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors, "lumeno-batch: OUTPUT: PNG sides are at most 1000000\n");
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }
}

// A BMP of 1000001 x 1 red pixels: well within the pixel limit, a side too long for PNG.
QByteArray wideBmp() {
    constexpr int WIDTH = 1'000'001;
    // BMP rows are padded to a multiple of four bytes: 1000001 × 3 = 3000003 is rounded up to
    // 3000004, which leaves one padding byte.
    constexpr int ROW = (WIDTH * 3 + 3) / 4 * 4;
    QByteArray bmp;
    // Appends the lowest byte first, as BMP stores its numbers: 40 in four bytes becomes 28 00 00
    // 00.
    const auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bmp.append("BM");
    // The file header is the total size, four reserved bytes and the offset of the pixels, 14 + 40
    // = 54. The total is 54 + 3000004 = 3000058 bytes.
    put(14 + 40 + ROW, 4);
    put(0, 4);
    put(14 + 40, 4);
    // BITMAPINFOHEADER: size, width, height, planes, bits, no compression, data size, density.
    for (const auto& [value, bytes] : {std::pair{40, 4},
                                       {WIDTH, 4},
                                       {1, 4},
                                       {1, 2},
                                       {24, 2},
                                       {0, 4},
                                       {ROW, 4},
                                       {2835, 4},
                                       {2835, 4},
                                       {0, 4},
                                       {0, 4}})
        put(static_cast<std::uint32_t>(value), bytes);
    // Pixels are stored blue, green, red. The explicit length is needed because the literal begins
    // with zero bytes, where a plain string append would stop.
    for (int x = 0; x < WIDTH; ++x)
        bmp.append("\x00\x00\xFF", 3);
    return bmp + QByteArray(ROW - WIDTH * 3, '\0');
}

TEST_F(BatchHardeningTest, AnInputWiderThanPngHoldsFitsOnlyOnceCropped) {
    const QString wide = write("wide.bmp", wideBmp());
    // The arguments name no size, so the long side can only be learnt from the input, yet the run
    // ends with status 2 like a bad argument.
    const BatchRun tooWide = run({wide, path("out.png"), "--invert"});
    EXPECT_EQ(tooWide.exitCode, 2);
    EXPECT_EQ(tooWide.errors, "lumeno-batch: OUTPUT: PNG sides are at most 1000000\n");
    EXPECT_FALSE(QFile::exists(path("out.png")));

    // Takes columns 999990 to 999999 of the 1000001, so only the result has to fit in a PNG, not
    // the input.
    const BatchRun cropped = run({wide, path("out.png"), "--crop", "999990,0,10,1"});
    ASSERT_EQ(cropped.exitCode, 0) << cropped.errors.toStdString();
    EXPECT_EQ(QImage(path("out.png")).size(), QSize(10, 1));
}

TEST_F(BatchHardeningTest, CropsAndResizesAtTheEndsOfTheIntRangeGiveWhitePictures) {
    const QString input = writePicture("in.png", flat(4, 2, 0xFFFF0000), "png");
    // A crop outside the picture gives white. Adding a width of 3 to 2147483647 would overflow an
    // int, so these cases fail if edges are computed in 32 bits. The double crop takes columns
    // 999997 to 999999 of a picture that is white throughout. 2147483647 quarter turns leave 3
    // after division by 4, so 1x100 becomes 100 × 1 and stays red.
    const struct {
        QStringList operations;
        QSize size;
        bool white;
    } cases[] = {
        {{"--crop", "2147483647,2147483647,3,3"}, {3, 3}, true},
        {{"--crop", "-2147483648,-2147483648,3,3"}, {3, 3}, true},
        {{"--crop", "-2147483648,0,1000000,2"}, {1000000, 2}, true},
        {{"--crop", "2147483647,-2147483648,100,100000"}, {100, 100000}, true},
        {{"--crop", "-2147483647,0,1000000,2", "--crop", "999997,0,3,1"}, {3, 1}, true},
        {{"--resize", "1000000x1"}, {1000000, 1}, false},
        {{"--resize", "1x100", "--rotate", "2147483647"}, {100, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operations.join(' ').toStdString());
        const BatchRun result = run(QStringList{input, path("out.png")} + c.operations);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QImage out(path("out.png"));
        EXPECT_EQ(out.size(), c.size);
        EXPECT_EQ(out.pixel(0, 0), c.white ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        QFile::remove(path("out.png"));
    }
}

#if !LUMENO_SANITIZED
// AddressSanitizer reserves terabytes of address space, so the limit below would stop it.
TEST_F(BatchHardeningTest, RunningOutOfMemoryEndsWithStatusFourAndOneLine) {
    const QString input = writePicture("in.png", flat(4, 2, 0xFFFF0000), "png");
    childSetUp_ = [] {
        // The limit is 320 × 2^20 = 335544320 bytes, less than the 400000000 the resized picture
        // needs, so that allocation must fail however little else is in use. setrlimit acts on the
        // process that calls it, which is why it belongs in the child's hook and not in the test
        // body.
        const rlimit limit{320L << 20, 320L << 20};
        setrlimit(RLIMIT_AS, &limit);
    };
    // 100 megapixels take 400 MB.
    const BatchRun result = run({input, path("out.png"), "--resize", "10000x10000"});
    EXPECT_EQ(result.exitCode, 4) << result.errors.toStdString();
    EXPECT_EQ(result.errors, "lumeno-batch: not enough memory for the job\n");
    EXPECT_FALSE(QFile::exists(path("out.png")));
}
#endif

} // namespace
