/*
 * Calls BatchRunner::run directly, with string streams in place of the console, and compares
 * status, text and pictures. Expected pictures are mostly computed with the same library functions
 * that the options stand for, and compared pixel by pixel; imported photos are sampled with a
 * tolerance because JPEG is lossy. No process boundary separates the runs, so static state such as
 * the thread count outlives a run and is reset after each test. The fixture's folder keeps the
 * files of different tests apart.
 */
#include "batch/BatchRunner.h"

#include "batch/ImageFile.h"
#include "batch/OperationTable.h"
#include "picture/tools/Effects.h"
#include "picture/utils/ImageProcessing.h"
#include "platform/services/photo/PhotoFixtures.h"
#include "raster/ThreadPool.h"
#include "support/PixelHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Whole command lines run in the test's own process: the exit status, what is written to the
// output streams, and the files read and written.
namespace {

using batch::BatchRunner;
using batch::ImageFile;

struct Outcome {
    // Starts at a value that is none of the statuses the help lists, so an unfilled Outcome cannot
    // pass for a result.
    int status = -1;
    std::string out;
    std::string err;
};

class BatchRunnerTest : public testing::Test {
protected:
    // --threads changes a setting shared by the whole process. Without this reset, the 3 set by
    // one test would stay in force for the tests that follow.
    void TearDown() override { raster::ThreadPool::setThreadCount(0); }

    std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }

    // The words start with the input path; no program name comes first as it would in argv. The
    // streams are read only after the run has returned, so they hold all of its text.
    Outcome run(const std::vector<std::string>& words) const {
        std::ostringstream out;
        std::ostringstream err;
        const int status = BatchRunner::run(words, out, err);
        return {status, out.str(), err.str()};
    }

    // A picture of reproducible noise with varied alpha, as a PNG, which keeps every value.
    std::string writePng(const char* name) const {
        // The arguments are fixed, so each call writes the same picture and a failure can be
        // repeated.
        const raster::BitmapPtr noise = fixtures::noiseBitmap(12, 7, 5);
        ImageFile::write(*noise, path(name));
        return path(name);
    }

    std::string writeFile(const char* name, const QByteArray& bytes) const {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder_;
};

TEST_F(BatchRunnerTest, WritesTheInputWithTheOperationsRunInOrder) {
    const std::string input = writePng("in.png");
    const Outcome result = run({input, path("out.png"), "--invert", "--rotate", "1"});
    EXPECT_EQ(result.status, BatchRunner::OK);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    // The expected picture starts from the file as ImageFile reads it, so both sides go through
    // the same decoding. invert changes it in place and the turn follows, in the order of the
    // options.
    const raster::BitmapPtr expected = ImageFile::read(input);
    utils::ImageProcessing::invert(*expected);
    EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")),
                                     *utils::ImageProcessing::rotateBy90(1, *expected)));
    EXPECT_EQ(files(), (QStringList{"in.png", "out.png"}));
}

// Quarter turns count clockwise, so a negative count turns the other way: -1 is three turns.
TEST_F(BatchRunnerTest, RotateTakesAnyWholeNumberOfQuarterTurns) {
    const std::string input = writePng("in.png");
    const raster::BitmapPtr source = ImageFile::read(input);
    const struct {
        const char* turns;
        int clockwise;
    } cases[] = {{"-1", 3}, {"-2", 2}, {"-7", 1}, {"-8", 0}, {"5", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        // The output is overwritten in each pass. Neighbouring cases expect different turns, so a
        // picture left over from the previous pass would not match.
        ASSERT_EQ(run({input, path("out.png"), "--rotate", c.turns}).status, BatchRunner::OK);
        EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")),
                                         *utils::ImageProcessing::rotateBy90(c.clockwise, *source)));
    }
}

TEST_F(BatchRunnerTest, WithoutOperationsCopiesThePicture) {
    const std::string input = writePng("in.png");
    ASSERT_EQ(run({input, path("out.png")}).status, BatchRunner::OK);
    EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")), *ImageFile::read(input)));
}

TEST_F(BatchRunnerTest, HelpListsEveryOperationAndTouchesNoFile) {
    // in.png is never written, so success here shows that --help takes precedence over the paths
    // and that the input is not opened.
    const Outcome result = run({"--help", path("in.png"), path("out.png")});
    EXPECT_EQ(result.status, BatchRunner::OK);
    EXPECT_EQ(result.err, "");
    // Walks the table itself, so an operation added there is checked without changing this test.
    // Option and hint must stand together on an indented line; the help text is looked for
    // separately.
    for (const batch::OptionDefinition& definition : batch::OperationTable::all()) {
        const std::string line =
            "  " + std::string(definition.option) + " " + std::string(definition.argumentHint);
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
        EXPECT_NE(result.out.find(definition.help), std::string::npos) << definition.option;
    }
    for (const char* text : {"--threads N", "--time", "\"B & W\"", "Exit status: 0 done, 2 bad argument, 3 "})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_TRUE(files().isEmpty());
}

// The names come from the effects' own table, so a preset added there is offered at once; each
// one the help names must also run.
TEST_F(BatchRunnerTest, HelpNamesEveryPresetAndEachNameRuns) {
    const std::string help = run({"--help"}).out;
    // The leading newline ties the heading to the start of a line, so the same words inside other
    // text do not match.
    const std::string heading = "\nPreset names:";
    const std::size_t start = help.find(heading);
    ASSERT_NE(start, std::string::npos) << help;
    const std::size_t from = start + heading.size();
    // Takes the rest of the heading's line only. The stream splits it at white space, so this
    // works as long as no preset name contains a space.
    std::istringstream line(help.substr(from, help.find('\n', from) - from));
    std::vector<std::string> named{std::istream_iterator<std::string>(line), {}};
    std::vector<std::string> presets;
    for (std::string_view name : tools::Effects::presetNames())
        presets.emplace_back(name);
    // A fixed count, so adding or removing a preset means changing it here. Together with the next
    // comparison, which also checks the order, it makes sure the loop below does not pass by
    // running over an empty list.
    EXPECT_EQ(presets.size(), 9u);
    EXPECT_EQ(named, presets);
    const std::string input = writePng("in.png");
    for (const std::string& name : named)
        EXPECT_EQ(run({input, path("out.png"), "--preset", name}).status, BatchRunner::OK) << name;
}

TEST_F(BatchRunnerTest, TimeReportsEachOperationOnItsOwnLine) {
    const std::string input = writePng("in.png");
    const Outcome result =
        run({input, path("out.png"), "--time", "--mirror", "--vignette", "--preset", "popRed"});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;
    std::istringstream lines(result.err);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.substr(line.size() - 3), " ms") << line;
        // The name is the text before the first space. A preset is reported under its own name,
        // popRed, and not as "preset".
        names.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"mirror", "vignette", "popRed"}));
}

TEST_F(BatchRunnerTest, ThreadsSetsTheThreadCount) {
    const std::string input = writePng("in.png");
    ASSERT_EQ(run({input, path("out.png"), "--threads", "3"}).status, BatchRunner::OK);
    // The setting is still in place after the run has returned, which is what makes it visible
    // here.
    EXPECT_EQ(raster::ThreadPool::threadCount(), 3);
}

// Every argument is read before a file is opened: a bad one wins over a missing input.
TEST_F(BatchRunnerTest, ABadArgumentEndsWithStatusTwoBeforeAnyFileIsOpened) {
    // Both the input and the number are wrong, so the status tells which was noticed first.
    const Outcome result = run({path("missing.png"), path("out.png"), "--rotate", "half"});
    EXPECT_EQ(result.status, BatchRunner::BAD_ARGUMENT);
    // The whole text is compared: it names the option and quotes the value, and nothing may come
    // before or after that one line.
    EXPECT_EQ(result.err, "lumeno-batch: --rotate: not a whole number: 'half'\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(BatchRunnerTest, AnUnreadableInputEndsWithStatusThreeNamingIt) {
    // The three inputs are a path with no file, a file that holds plain text and a file of no
    // bytes. All of them must end in the same way.
    for (const std::string& input : {path("missing.png"), writeFile("noise.png", "not a picture at all"),
                                     writeFile("empty.jpg", QByteArray())}) {
        SCOPED_TRACE(input);
        const Outcome result = run({input, path("out.png"), "--invert"});
        EXPECT_EQ(result.status, BatchRunner::FILE_PROBLEM);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The reason in brackets is left open, because it differs between the inputs.
        EXPECT_EQ(result.err.rfind("lumeno-batch: " + input + ": cannot read the picture (", 0), 0u)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("out.png"))));
    }
}

TEST_F(BatchRunnerTest, AnUnwritableOutputEndsWithStatusThreeNamingIt) {
    const std::string output = path("no-such-folder/out.png");
    // The input is valid, so the failure can come only from the missing folder, and the message
    // must name the output.
    const Outcome result = run({writePng("in.png"), output});
    EXPECT_EQ(result.status, BatchRunner::FILE_PROBLEM);
    EXPECT_EQ(result.err.rfind("lumeno-batch: " + output + ": cannot write the file (", 0), 0u) << result.err;
}

// The quarters of the stored picture, as the eye sees them once turned upright.
void expectQuarters(const raster::BitmapData& bitmap, std::uint32_t topLeft, std::uint32_t topRight,
                    std::uint32_t bottomLeft, std::uint32_t bottomRight) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Samples the centre of each quarter, away from the blurred borders. For a 40 × 80 picture
    // these are (10, 20), (30, 20), (10, 60) and (30, 60).
    const std::pair<std::uint32_t, std::uint32_t> samples[] = {
        {bitmap.getPixel(w / 4, h / 4), topLeft},
        {bitmap.getPixel(3 * w / 4, h / 4), topRight},
        {bitmap.getPixel(w / 4, 3 * h / 4), bottomLeft},
        {bitmap.getPixel(3 * w / 4, 3 * h / 4), bottomRight}};
    for (const auto& [pixel, expected] : samples)
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(fixtures::channel(pixel, shift), fixtures::channel(expected, shift), 8)
                << std::hex << pixel << " for " << expected;
}

TEST_F(BatchRunnerTest, ImportOpensThePhotoUprightAsTheApplicationDoes) {
    const QImage stored = photo_fixtures::quarters(80, 40, 0xC03020, 0x30B040, 0x2040D0, 0xE0E0E0);
    const std::string input = writeFile("turned.jpg", photo_fixtures::jpegWithOrientation(stored, 6));
    // The stage is far larger than the photo, and the size checks below expect 40 × 80, the stored
    // 80 × 40 with its sides swapped, so a small photo is turned but not enlarged.
    const Outcome result = run({input, path("out.png"), "--import", "1000x1000"});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;
    const raster::BitmapPtr upright = ImageFile::read(path("out.png"));
    ASSERT_EQ(upright->width(), 40);
    ASSERT_EQ(upright->height(), 80);
    // Orientation 6 is turned a quarter clockwise for the eye: the stored left column on top.
    expectQuarters(*upright, 0x2040D0, 0xC03020, 0xE0E0E0, 0x30B040);
}

TEST_F(BatchRunnerTest, ImportFitsALargePhotoToTheStage) {
    const QImage stored = photo_fixtures::quarters(1600, 1200, 0xC03020, 0x30B040, 0x2040D0, 0xE0E0E0);
    const std::string input = writeFile("large.jpg", photo_fixtures::jpegWithOrientation(stored, 1));
    // 800x600 has the photo's own 4:3 shape, so a plain fit would give a height of 600; the
    // expected 640 shows that the minimum wins over the requested size.
    ASSERT_EQ(run({input, path("out.png"), "--import", "800x600"}).status, BatchRunner::OK);
    const raster::BitmapPtr fitted = ImageFile::read(path("out.png"));
    // The shorter side shrinks to 640, the least any stage gets; the sides keep their ratio.
    EXPECT_EQ(fitted->height(), 640);
    // 1600 × 640 / 1200 is 853.33, so a tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(fitted->width(), 1600 * 640 / 1200.0, 1);
    expectQuarters(*fitted, 0xC03020, 0x30B040, 0x2040D0, 0xE0E0E0);
}

TEST_F(BatchRunnerTest, ImportOfAnUnreadablePhotoEndsWithStatusThree) {
    const std::string input = writeFile("noise.jpg", "not a photo");
    const Outcome result = run({input, path("out.png"), "--import", "800x600"});
    EXPECT_EQ(result.status, BatchRunner::FILE_PROBLEM);
    // The message says "open the photo" where a run without --import says "read the picture", so
    // it also shows that the option changed how the input is loaded.
    EXPECT_EQ(result.err.rfind("lumeno-batch: " + input + ": cannot open the photo (", 0), 0u) << result.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("out.png"))));
}

} // namespace
