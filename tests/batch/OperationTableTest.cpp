/*
 * Checks the table of command-line operations by pixels. One list of cases pairs option words with
 * a function that computes the wanted picture by calling the library directly. The parameterised
 * test parses the words into a job, runs its single operation on a copy of a noise picture and
 * compares the result with that function's. The same list then serves to check that the options of
 * the table are covered, and the last test looks options up by name. No picture file is read or
 * written: parsing and running are called directly.
 */
#include "batch/OperationTable.h"

#include "batch/ArgumentParser.h"
#include "picture/geom/ColorMatrix.h"
#include "picture/tools/BrightnessContrast.h"
#include "picture/tools/ColorChannels.h"
#include "picture/tools/Crop.h"
#include "picture/tools/Effects.h"
#include "picture/tools/ExportScaling.h"
#include "picture/tools/RedEyeCorrection.h"
#include "picture/tools/SaturationHue.h"
#include "picture/tools/Sharpness.h"
#include "picture/utils/ImageProcessing.h"
#include "raster/BlurFilter.h"
#include "raster/SharpenFilter.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Every operation of the command line, read from its words and run on a picture in memory,
// against the library call it stands for: a swapped argument, a wrong default or a wrong
// library function shows as different pixels.
namespace {

using batch::ArgumentParser;
using batch::OperationTable;
using raster::BitmapData;
using raster::BitmapPtr;
using tools::Effects;
using utils::ImageProcessing;

// One command line and the picture it must give. `name` becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct OptionCase {
    const char* name;
    // The option itself comes first, then its value if it takes one; the coverage test below
    // relies on words[0] being the option.
    std::vector<std::string> words;
    // What --time reports the operation as.
    const char* reportedAs;
    // Gets the untouched input and returns a separate bitmap, which may have another size, as
    // after a crop or a quarter turn.
    std::function<BitmapPtr(const BitmapData& input)> expected;
};

// googletest finds this by argument-dependent lookup and shows the words in a failure instead of
// the bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) {
    for (const std::string& word : c.words)
        *os << word << " ";
}

// A copy of the input changed in place.
BitmapPtr changed(const BitmapData& input, const std::function<void(BitmapData&)>& change) {
    // The clone keeps the input intact, so a tool that takes a target and a source can be given
    // the copy as target and the original as source.
    BitmapPtr result = input.clone();
    change(*result);
    return result;
}

// The target-from-source form run into a fresh bitmap: the command line runs it in place, which
// must make no difference.
BitmapPtr fromSource(const BitmapData& input, void (*apply)(BitmapData& target, const BitmapData& source)) {
    // The new bitmap takes its size and transparency from the input but none of its pixels, so a
    // function that read its target by mistake would give another picture.
    auto result = std::make_shared<BitmapData>(input.width(), input.height(), input.transparent());
    apply(*result, input);
    return result;
}

// A preset's name serves three times: as the test's name, as the value after --preset and as the
// reported name. --time therefore shows "popRed", not "preset". The function pointer is captured
// by value because the lambda outlives this call.
OptionCase preset(const char* name, void (*apply)(BitmapData&, const BitmapData&)) {
    return {name, {"--preset", name}, name, [apply](const BitmapData& in) { return fromSource(in, apply); }};
}

// Built on the first call and kept for the whole run, so the instantiation and the coverage test
// share one list without depending on the order in which globals are initialised.
const std::vector<OptionCase>& optionCases() {
    static const std::vector<OptionCase> cases{
        {"Matrix",
         {"--matrix", "0.5,0.2,0,0,10,0,1,0,0,-20,0.1,0,0.9,0,0,0,0,0,1,0"},
         "matrix",
         [](const BitmapData& in) {
             geom::ColorMatrix matrix;
             // The same twenty numbers in the same order as the words. In rows of five, 0.2 and
             // 0.1 stand off the diagonal with no equal partner across it, so mixing up rows and
             // columns would fill the matrix differently.
             matrix.matrix = {0.5, 0.2, 0, 0, 10, 0, 1, 0, 0, -20, 0.1, 0, 0.9, 0, 0, 0, 0, 0, 1, 0};
             return changed(in, [&](BitmapData& b) { matrix.filter().apply(b); });
         }},
        preset("blackAndWhite", &ImageProcessing::blackAndWhite),
        preset("lowSaturation", &ImageProcessing::lowSaturation),
        preset("highSaturation", &ImageProcessing::highSaturation),
        preset("highContrast", &ImageProcessing::highContrast),
        preset("popRed", &ImageProcessing::popRed),
        preset("popGreen", &ImageProcessing::popGreen),
        preset("popBlue", &ImageProcessing::popBlue),
        preset("popYellow", &ImageProcessing::popYellow),
        preset("popPurple", &ImageProcessing::popPurple),
        {"SepiaWithDefaults",
         {"--sepia", "30"},
         "sepia",
         [](const BitmapData& in) {
             // Only the first value is passed, which leaves the others to the library's own
             // defaults; the command line has to arrive at the same ones.
             return changed(in, [](BitmapData& b) { ImageProcessing::sepia(b, 30); });
         }},
        {"SepiaWithEveryValue",
         {"--sepia", "-12,0.5,8.5"},
         "sepia",
         [](const BitmapData& in) {
             // The value begins with a minus sign, so this also shows that "-12,0.5,8.5" is taken
             // as the option's value and not as another option.
             return changed(in, [](BitmapData& b) { ImageProcessing::sepia(b, -12, 0.5, 8.5); });
         }},
        {"Emboss",
         {"--emboss"},
         "emboss",
         [](const BitmapData& in) { return changed(in, ImageProcessing::emboss); }},
        {"AutoBrightness",
         {"--auto-brightness"},
         "auto-brightness",
         [](const BitmapData& in) { return changed(in, ImageProcessing::autoBrightness); }},
        {"AutoContrast",
         {"--auto-contrast"},
         "auto-contrast",
         [](const BitmapData& in) { return changed(in, ImageProcessing::autoContrast); }},
        {"Invert",
         {"--invert"},
         "invert",
         [](const BitmapData& in) { return changed(in, ImageProcessing::invert); }},
        {"VignetteWithDefaults",
         {"--vignette"},
         "vignette",
         [](const BitmapData& in) {
             // --vignette stands alone here and takes six values in the next case: its value may
             // be left out.
             return changed(in, [](BitmapData& b) { ImageProcessing::vignette(b); });
         }},
        {"VignetteWithEveryValue",
         {"--vignette", "102030,a0B0c0,0.2,0.9,40,200"},
         "vignette",
         [](const BitmapData& in) {
             return changed(in, [](BitmapData& b) {
                 // The colours are read as hexadecimal without a prefix and in either case:
                 // "a0B0c0" must equal 0xA0B0C0.
                 ImageProcessing::vignette(b, 0x102030, 0xA0B0C0, 0.2, 0.9, 40, 200);
             });
         }},
        {"VintageWithDefaults",
         {"--vintage"},
         "vintage",
         [](const BitmapData& in) {
             return changed(in, [](BitmapData& b) { ImageProcessing::vintage(b); });
         }},
        {"VintageWithEveryValue",
         {"--vintage", "0.9,0.2,0.4"},
         "vintage",
         [](const BitmapData& in) {
             return changed(in, [](BitmapData& b) { ImageProcessing::vintage(b, 0.9, 0.2, 0.4); });
         }},
        {"Blemish",
         {"--blemish", "10,8,12.5"},
         "blemish",
         [](const BitmapData& in) {
             // The command line gives one size for the mark, and it fills both of the last two
             // fields: 12.5 becomes 12.5, 12.5.
             return changed(in, [](BitmapData& b) { ImageProcessing::fixBlemish(b, {10, 8, 12.5, 12.5}); });
         }},
        {"RedEye",
         {"--redeye", "4,4,10;20.5,10,8"},
         "redeye",
         [](const BitmapData& in) {
             // Semicolons separate the marks and commas the numbers within one: "4,4,10;20.5,10,8"
             // gives two marks, with 10 and 8 each used twice. The mask must have the picture's
             // size.
             const auto mask = tools::RedEyeCorrection::renderMask(in.width(), in.height(),
                                                                   {{4, 4, 10, 10}, {20.5, 10, 8, 8}});
             return tools::RedEyeCorrection::correct(in, *mask);
         }},
        {"RotateClockwise",
         {"--rotate", "1"},
         "rotate",
         [](const BitmapData& in) { return ImageProcessing::rotateBy90(1, in); }},
        {"RotateThreeQuarters",
         {"--rotate", "3"},
         "rotate",
         [](const BitmapData& in) { return ImageProcessing::rotateBy90(3, in); }},
        {"Flip",
         {"--flip"},
         "flip",
         [](const BitmapData& in) {
             // --flip and --mirror call the same function with the two flags exchanged, so a
             // mix-up between them fails both cases.
             return changed(in, [](BitmapData& b) { ImageProcessing::flipBitmap(b, true, false); });
         }},
        {"Mirror",
         {"--mirror"},
         "mirror",
         [](const BitmapData& in) {
             return changed(in, [](BitmapData& b) { ImageProcessing::flipBitmap(b, false, true); });
         }},
        {"Crop",
         {"--crop", "3,2,20,10"},
         "crop",
         [](const BitmapData& in) { return tools::Crop::crop(in, 3, 2, 20, 10); }},
        {"BrightnessAndContrast",
         {"--brightness-contrast", "-20,0.4"},
         "brightness-contrast",
         [](const BitmapData& in) {
             return changed(in, [&](BitmapData& b) { tools::BrightnessContrast::apply(b, in, -20, 0.4); });
         }},
        {"ContrastAlone",
         {"--brightness-contrast", "-,0.4"},
         "brightness-contrast",
         [](const BitmapData& in) {
             // A "-" in the words leaves that value unset, which corresponds to the empty braces
             // here; the contrast still has to land in the second place.
             return changed(in, [&](BitmapData& b) { tools::BrightnessContrast::apply(b, in, {}, 0.4); });
         }},
        {"SaturationAndHue",
         {"--saturation-hue", "1.5,90"},
         "saturation-hue",
         [](const BitmapData& in) {
             return changed(in, [&](BitmapData& b) { tools::SaturationHue::apply(b, in, 1.5, 90); });
         }},
        {"HueAlone",
         {"--saturation-hue", "-,90"},
         "saturation-hue",
         [](const BitmapData& in) {
             return changed(in, [&](BitmapData& b) { tools::SaturationHue::apply(b, in, {}, 90); });
         }},
        {"SharpnessBlurs",
         {"--sharpness", "20"},
         "sharpness",
         [](const BitmapData& in) {
             // The tool also wants a width and a height; the command line must hand it those of
             // the current picture.
             return changed(
                 in, [&](BitmapData& b) { tools::Sharpness::apply(b, in, 20, in.width(), in.height()); });
         }},
        {"SharpnessSharpens",
         {"--sharpness", "85"},
         "sharpness",
         [](const BitmapData& in) {
             // The same call at 85, so that both directions of the option are compared.
             return changed(
                 in, [&](BitmapData& b) { tools::Sharpness::apply(b, in, 85, in.width(), in.height()); });
         }},
        {"Channels",
         {"--channels", "2,4,1"},
         "channels",
         [](const BitmapData& in) {
             // Three different values, so exchanging any two of them changes the call.
             return changed(in, [&](BitmapData& b) { tools::ColorChannels::apply(b, in, 2, 4, 1); });
         }},
        {"EffectOnTop",
         {"--effect", "Red Pop"},
         "effect",
         [](const BitmapData& in) {
             // The effect's name contains a space and still arrives as a single word, as a quoted
             // shell argument would.
             return changed(in, [&](BitmapData& b) { Effects::applyOnTop("Red Pop", b, in); });
         }},
        {"EffectsRecomputed",
         {"--effects", "Negative;B & W"},
         "effects",
         [](const BitmapData& in) {
             // The words name Negative first and this list names it last. The pixels must match
             // all the same, so the order typed by the user does not count.
             return changed(in, [&](BitmapData& b) { Effects::recompute(b, in, {"B & W", "Negative"}); });
         }},
        {"Resize",
         {"--resize", "17x45"},
         "resize",
         [](const BitmapData& in) { return tools::ExportScaling::resample(in, 17, 45); }},
        {"Sharpen",
         {"--sharpen", "3.5"},
         "sharpen",
         [](const BitmapData& in) {
             return changed(in, [](BitmapData& b) { raster::SharpenFilter(3.5).apply(b); });
         }},
        {"BoxBlur",
         {"--box-blur", "2.5,1,3"},
         "box-blur",
         [](const BitmapData& in) {
             // Two different radii in the words would hide nothing: 2.5, 1 and 3 all differ, so
             // each must reach its own parameter.
             return changed(in, [](BitmapData& b) { raster::BlurFilter(2.5, 1, 3).apply(b); });
         }},
    };
    return cases;
}

class EveryOption : public testing::TestWithParam<OptionCase> {};

TEST_P(EveryOption, RunsItsLibraryOperationOnTheCurrentPicture) {
    const OptionCase& c = GetParam();
    // Parsing takes these two names as given; the test never creates the files.
    std::vector<std::string> words{"in.png", "out.png"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const batch::BatchJob job = ArgumentParser::parse(words);
    // Stops the test here if the words gave no operation or several, before the first one is
    // indexed.
    ASSERT_EQ(job.operations.size(), 1u);
    const batch::BatchOperation& operation = job.operations[0];
    EXPECT_EQ(operation.name, c.reportedAs);
    ASSERT_TRUE(operation.run);

    // The sides differ, so exchanged width and height show, and the picture is large enough for
    // the crop window and the marks of the cases.
    const BitmapPtr input = fixtures::noiseBitmap(360, 240, 3);
    BitmapPtr bitmap = input->clone();
    // The operation works on the pointer's picture, and after a crop, turn or resize `bitmap`
    // holds one of another size.
    operation.run(bitmap);
    // Without this check, an operation that does nothing would pass whenever the library call did
    // nothing either.
    EXPECT_FALSE(fixtures::samePixels(*bitmap, *input)) << "the picture did not change";
    EXPECT_TRUE(fixtures::samePixels(*bitmap, *c.expected(*input)));
}

// The generator puts the case's name in the test's name, where googletest would otherwise put its
// index.
INSTANTIATE_TEST_SUITE_P(Options, EveryOption, testing::ValuesIn(optionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --import and the recipes read files and are tested with the runner; every other option has a
// case.
TEST(OperationTable, EveryOptionHasACaseAbove) {
    for (const batch::OptionDefinition& definition : OperationTable::all()) {
        if (definition.option == "--import" || definition.option == "--recipe" ||
            definition.option == "--recipe-looks-only")
            continue;
        const auto& cases = optionCases();
        // One case with the option as its first word is enough; the value forms it covers are not
        // compared here.
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const OptionCase& c) {
            return c.words[0] == definition.option;
        })) << definition.option;
    }
}

// Compares addresses, not contents: find() must return the entry inside the table that all()
// lists. An option listed twice would fail too, since one lookup cannot return both entries.
TEST(OperationTable, FindsEachOptionByItsFullNameOnly) {
    for (const batch::OptionDefinition& definition : OperationTable::all())
        EXPECT_EQ(OperationTable::find(definition.option), &definition) << definition.option;
    // Near misses give null: bare dashes, another letter case, a shortened name, missing dashes
    // and a trailing space.
    for (const char* option : {"--", "--Invert", "--inv", "invert", "-invert", "--invert "})
        EXPECT_EQ(OperationTable::find(option), nullptr) << option;
}

} // namespace
