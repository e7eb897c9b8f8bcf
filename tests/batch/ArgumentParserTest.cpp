/*
 * Pins down how a list of command-line words becomes a BatchJob, and the exact message when it
 * cannot. The single tests cover the reading order: which words become files, when an option takes
 * the word after it, and where help stops the reading. The table at the end feeds one faulty
 * command line per case through problemWith and compares the whole message. No file is opened or
 * needed, so names such as "a" and "b" are enough.
 */
#include "batch/ArgumentParser.h"

#include "batch/ArgumentError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using batch::ArgumentError;
using batch::ArgumentParser;
using batch::BatchJob;
using Words = std::vector<std::string>;

// The message reading the words stops with; empty when they are read.
std::string problemWith(const Words& words) {
    // Only ArgumentError becomes a message. An exception of another type escapes to GoogleTest and
    // fails the test, so a wrong error type cannot pass for a right one.
    try {
        ArgumentParser::parse(words);
        return {};
    } catch (const ArgumentError& error) {
        return error.what();
    }
}

// Keeps the order of the job's operations and any repeats, so one comparison checks which
// operations were read and in what sequence.
std::vector<std::string> operationNames(const BatchJob& job) {
    std::vector<std::string> names;
    for (const auto& operation : job.operations)
        names.push_back(operation.name);
    return names;
}

TEST(ArgumentParser, TakesTheFirstTwoPlainWordsAsInputAndOutputWhereverTheyStand) {
    // "2" is also a plain word, but --rotate takes it as its argument, which leaves "b.png" as the
    // second file. Options before, between and after the files must all be kept in order.
    const BatchJob job = ArgumentParser::parse({"--invert", "a.jpg", "--rotate", "2", "b.png", "--flip"});
    EXPECT_EQ(job.input, "a.jpg");
    EXPECT_EQ(job.output, "b.png");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces; a list of one word needs none.
    EXPECT_EQ(operationNames(job), (Words{"invert", "rotate", "flip"}));
    // Settings that were not given must test as false, so a thread count left out differs from one
    // that was chosen.
    EXPECT_FALSE(job.threads);
    EXPECT_FALSE(job.time);
    EXPECT_FALSE(job.help);
}

TEST(ArgumentParser, AnOptionalArgumentIsTheNextWordUnlessThatIsAnOption) {
    // --flip has to show up as an operation of its own here; had --vignette swallowed it, the list
    // would hold one name.
    EXPECT_EQ(operationNames(ArgumentParser::parse({"a", "b", "--vignette", "--flip"})),
              (Words{"vignette", "flip"}));
    // With no word left at all, the optional argument counts as left out and is no error.
    EXPECT_EQ(operationNames(ArgumentParser::parse({"a", "b", "--vintage"})), Words{"vintage"});
    // A plain word after it is its argument, not OUTPUT.
    EXPECT_EQ(problemWith({"a", "--vintage", "b"}), "--vintage: expected 3 values separated by ',' in 'b'");
}

TEST(ArgumentParser, ARequiredArgumentTakesTheNextWordWhateverItLooksLike) {
    // A leading minus does not make "-3" an option here, so negative numbers can be passed as they
    // are.
    EXPECT_EQ(operationNames(ArgumentParser::parse({"a", "b", "--rotate", "-3"})), Words{"rotate"});
    // The complaint is about the number, which proves that --flip was consumed as the value and
    // not reported as a missing argument.
    EXPECT_EQ(problemWith({"a", "b", "--rotate", "--flip"}), "--rotate: not a whole number: '--flip'");
}

TEST(ArgumentParser, ReadsThreadsPngLevelTimeAndHelp) {
    // "3" follows --threads and so is not INPUT, while --time takes no argument and leaves "b" to
    // be OUTPUT.
    const BatchJob job = ArgumentParser::parse({"--threads", "3", "a", "--time", "b"});
    EXPECT_EQ(job.threads, 3);
    EXPECT_TRUE(job.time);
    EXPECT_TRUE(job.operations.empty());
    // The highest count accepted; the table below has 257 and 0 refused, so both sides of the
    // upper limit are covered.
    EXPECT_EQ(ArgumentParser::parse({"a", "b", "--threads", "256"}).threads, 256);
    // This job was read without --png-level, so 2 is the value that applies when the option is
    // absent.
    EXPECT_EQ(job.pngLevel, 2);
    EXPECT_EQ(ArgumentParser::parse({"a", "--png-level", "9", "b"}).pngLevel, 9);
}

// Help wins over whatever follows it, files and mistakes included, but not over a mistake
// before it: the words are read in order.
TEST(ArgumentParser, HelpEndsTheReadingWhereItStands) {
    // Help alone must not run into the check for missing files, which an empty command line does
    // fail.
    EXPECT_TRUE(ArgumentParser::parse({"--help"}).help);
    // Both the unknown option and the third file would be errors if reading went on past --help.
    EXPECT_TRUE(ArgumentParser::parse({"--help", "--nonsense", "a", "b", "c"}).help);
    EXPECT_TRUE(ArgumentParser::parse({"a", "--help"}).help);
    EXPECT_EQ(problemWith({"--nonsense", "--help"}), "unknown option '--nonsense' (see --help)");
}

TEST(ArgumentParser, ImportMustComeFirst) {
    // First means ahead of the other operations, not of the files: "a" and "b" stand before
    // --import and that is accepted.
    const BatchJob job = ArgumentParser::parse({"a", "b", "--import", "800x600", "--invert"});
    // ASSERT ends the test on a mismatch, since the lines below index two operations that must
    // exist.
    ASSERT_EQ(operationNames(job), (Words{"import", "invert"}));
    // Of the two operations, only the import carries a read step.
    EXPECT_TRUE(job.operations[0].read);
    EXPECT_FALSE(job.operations[1].read);
}

// One faulty command line: name becomes part of the test's name, words is what gets parsed, and
// message is the complete text expected, not a fragment of it.
struct BadWords {
    const char* name;
    Words words;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadWords. A failing case is then shown by its name instead of as raw bytes.
void PrintTo(const BadWords& c, std::ostream* os) {
    *os << c.name;
}

// Holds nothing of its own; it only ties the parameter type to the suite.
class BadCommandLine : public testing::TestWithParam<BadWords> {};

// Words that parse without error yield an empty string, which matches none of the messages, so a
// case that is wrongly accepted fails too.
TEST_P(BadCommandLine, StopsWithOneMessageNamingTheProblem) {
    EXPECT_EQ(problemWith(GetParam().words), GetParam().message);
}

// Messages start with the option at fault and quote the offending piece, not always the whole
// argument: "1,2,3;4,5" is reported as '4,5', the second mark. Some limits depend on other values:
// a vignette with 200 and 100 fails because the second ratio must lie in 200..255. In ResizeArea
// each side is fine alone, but 20000 × 20000 is 400000000 pixels, above 100000000. Large bounds
// print in short form, as in -1e+06..1e+06. The lambda at the end names the tests, so every name
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, BadCommandLine,
    testing::Values(
        BadWords{"Nothing", {}, "missing INPUT and OUTPUT (see --help)"},
        BadWords{"OnlyOptions", {"--invert"}, "missing INPUT and OUTPUT (see --help)"},
        BadWords{"NoOutput", {"a", "--invert"}, "missing OUTPUT"},
        BadWords{
            "AThirdFile", {"a", "b", "c"}, "unexpected argument 'c' (INPUT and OUTPUT are already given)"},
        BadWords{"UnknownOption", {"a", "b", "--sepai", "30"}, "unknown option '--sepai' (see --help)"},
        BadWords{"SingleDashIsAFile",
                 {"a", "b", "-invert"},
                 "unexpected argument '-invert' (INPUT and OUTPUT are already given)"},
        BadWords{"MissingArgument", {"a", "b", "--crop"}, "--crop: missing argument X,Y,W,H"},
        BadWords{"MissingThreadCount", {"a", "b", "--threads"}, "--threads: missing argument N"},
        BadWords{"NoThreads", {"a", "b", "--threads", "0"}, "--threads: '0' is outside 1..256"},
        BadWords{"TooManyThreads", {"a", "b", "--threads", "257"}, "--threads: '257' is outside 1..256"},
        BadWords{"MissingPngLevel", {"a", "b", "--png-level"}, "--png-level: missing argument N"},
        BadWords{"PngLevelAboveNine", {"a", "b", "--png-level", "10"}, "--png-level: '10' is outside 0..9"},
        BadWords{"ImportAfterAnOperation",
                 {"a", "b", "--invert", "--import", "800x600"},
                 "--import must come before every other operation"},
        BadWords{"ImportTwice",
                 {"a", "b", "--import", "800x600", "--import", "800x600"},
                 "--import must come before every other operation"},
        BadWords{"ImportSize",
                 {"a", "b", "--import", "800"},
                 "--import: expected 2 values separated by 'x' in '800'"},
        BadWords{"MatrixCount",
                 {"a", "b", "--matrix", "1,0,0"},
                 "--matrix: expected 20 values separated by ',' in '1,0,0'"},
        BadWords{"MatrixValue",
                 {"a", "b", "--matrix", "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,one,0"},
                 "--matrix: not a number: 'one'"},
        BadWords{"Preset", {"a", "b", "--preset", "sunset"}, "--preset: unknown preset 'sunset'"},
        BadWords{"SepiaOffset", {"a", "b", "--sepia", "2.5"}, "--sepia: not a whole number: '2.5'"},
        BadWords{"SepiaCount",
                 {"a", "b", "--sepia", "1,2,3,4"},
                 "--sepia: expected 1 to 3 values separated by ',' in '1,2,3,4'"},
        BadWords{"VignetteCount",
                 {"a", "b", "--vignette", "000000,000000,0,0.5,50"},
                 "--vignette: expected 6 values separated by ',' in '000000,000000,0,0.5,50'"},
        BadWords{"VignetteColour",
                 {"a", "b", "--vignette", "00000g,000000,0,0.5,50,255"},
                 "--vignette: not a colour of six hexadecimal digits: '00000g'"},
        BadWords{"VignetteAlpha",
                 {"a", "b", "--vignette", "000000,000000,0,1.5,50,255"},
                 "--vignette: '1.5' is outside 0..1"},
        BadWords{"VignetteRatiosReversed",
                 {"a", "b", "--vignette", "000000,000000,0,0.5,200,100"},
                 "--vignette: '100' is outside 200..255"},
        BadWords{"Vintage", {"a", "b", "--vintage", "0.5,2,0.5"}, "--vintage: '2' is outside 0..1"},
        BadWords{"BlemishCount",
                 {"a", "b", "--blemish", "1,2"},
                 "--blemish: expected 3 values separated by ',' in '1,2'"},
        BadWords{
            "BlemishDiameter", {"a", "b", "--blemish", "1,2,5000"}, "--blemish: '5000' is outside 0..4000"},
        BadWords{"BlemishPosition",
                 {"a", "b", "--blemish", "2e6,2,5"},
                 "--blemish: '2e6' is outside -1e+06..1e+06"},
        BadWords{"RedEyeMark",
                 {"a", "b", "--redeye", "1,2,3;4,5"},
                 "--redeye: expected 3 values separated by ',' in '4,5'"},
        BadWords{"RedEyeDiameter", {"a", "b", "--redeye", "1,2,-3"}, "--redeye: '-3' is outside 0..4000"},
        BadWords{"Rotate", {"a", "b", "--rotate", "half"}, "--rotate: not a whole number: 'half'"},
        BadWords{"CropSize",
                 {"a", "b", "--crop", "0,0,0,5"},
                 "--crop: size '0x5' must have sides of at least 1 and at most 100000000 pixels"},
        BadWords{"CropCount",
                 {"a", "b", "--crop", "0,0,5"},
                 "--crop: expected 4 values separated by ',' in '0,0,5'"},
        BadWords{"Brightness",
                 {"a", "b", "--brightness-contrast", "x,-"},
                 "--brightness-contrast: not a number: 'x'"},
        BadWords{"Hue",
                 {"a", "b", "--saturation-hue", "1"},
                 "--saturation-hue: expected 2 values separated by ',' in '1'"},
        BadWords{"Sharpness", {"a", "b", "--sharpness", "101"}, "--sharpness: '101' is outside 0..100"},
        BadWords{"ChannelMask", {"a", "b", "--channels", "1,2,16"}, "--channels: '16' is outside 0..15"},
        BadWords{"Effect", {"a", "b", "--effect", "Nope"}, "--effect: unknown effect 'Nope'"},
        BadWords{"EffectsLabel", {"a", "b", "--effects", "B & W;Nope"}, "--effects: unknown effect 'Nope'"},
        BadWords{"ResizeSide",
                 {"a", "b", "--resize", "0x5"},
                 "--resize: size '0x5' must have sides of at least 1 and at most 100000000 pixels"},
        BadWords{"ResizeArea",
                 {"a", "b", "--resize", "20000x20000"},
                 "--resize: size '20000x20000' must have sides of at least 1 and at most 100000000 pixels"},
        BadWords{"Sharpen", {"a", "b", "--sharpen", "-1"}, "--sharpen: '-1' is outside 0..1000"},
        BadWords{"BoxBlurPasses",
                 {"a", "b", "--box-blur", "2,2,1000000"},
                 "--box-blur: '1000000' is outside 0..100"},
        BadWords{
            "BoxBlurRadius", {"a", "b", "--box-blur", "2,1e9,1"}, "--box-blur: '1e9' is outside 0..10000"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
