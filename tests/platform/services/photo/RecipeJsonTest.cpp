/*
 * Checks that a recipe survives being written as JSON and read back, that the shareable form holds
 * nothing of the source file, and that damaged input is refused with a message naming the place.
 * everyKind() supplies the one good recipe; the round-trip tests encode it, while each damage case
 * alters one value of its JSON through changed() and decodes the result. A second table feeds raw
 * texts that fail before any field is read. Step indices, table paths and expected messages all
 * depend on the order of steps in everyKind().
 */
#include "platform/services/photo/RecipeJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <variant>

namespace {

using namespace recipe;
using platform::services::RecipeJson;
using Form = RecipeJson::Form;

// Parts of the source file's identity that the shareable form is searched for. The hash has the 40
// lowercase hexadecimal digits the decoder demands.
constexpr const char* SECRET_NAME = "IMG_20240501_Grandmas_Birthday";
constexpr const char* SECRET_HASH = "3febb82e405ec5fe3603eaf555600afe29324e0c";

// One step of each kind, in the variant's order, with values a lossy codec would change:
// fractions with no short decimal form, nulls, a seed of all 64 bits, marks off the picture.
Recipe everyKind() {
    Recipe r;
    // The size of 2^40 needs more than 32 bits and the value after it is negative, so a narrow or
    // unsigned field in the codec would show.
    r.import = {SourceFile{std::string("/home/ana/Fotos/ünï/") + SECRET_NAME + ".jpg", 1LL << 40, -86'400'000,
                           SECRET_HASH},
                869, 652, 6, 3264.0 / 869};
    // 0.1 + 0.2 is 0.30000000000000004, which survives only if all 17 digits are written. The seed
    // is 2^64 - 1, more than the 53 bits a double keeps exactly, which is why the format holds it
    // as hexadecimal text. The first red-eye mark has a negative x and must still be accepted.
    r.steps = {
        ImportSharpeningStep{3264.0 / 869},
        EffectsStep{{{"B & W", true}, {"Vintage Photo", true}, {"B & W", false}, {"B & W", true}}},
        CropStep{{13, 7, 61, 45}, 869, 652},
        RotationStep{{RotationAction::RotateLeft, RotationAction::Flip, RotationAction::RotateRight,
                      RotationAction::Mirror}},
        BrightnessStep{1.0 / 3, std::nullopt},
        ColorStep{std::nullopt, 0.1},
        RedEyeStep{{{-4.25, 10.125, 13, 13}, {0.1 + 0.2, 700.7, 35.5, 35.5}}},
        BlemishStep{{{100, 200, 0.0001, 0.0001}}},
        SharpnessStep{0.77, 1130.5, 848.25},
        VintageStep{0.35, 0, 1, std::numeric_limits<std::uint64_t>::max()},
        VignetteStep{0.25, 0.75, 0.5},
        SepiaStep{0.3, 0.35, 0.65},
        ChannelsStep{{true, true, false, false, false, true, false, true, false, false, true, true}},
    };
    return r;
}

// Goes through bytes, so that an edited object meets the same parser as a stored recipe.
RecipeJson::Decoded decode(const QJsonObject& object) {
    return RecipeJson::decode(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

TEST(RecipeJsonTest, TheFullFormGivesBackEveryStepBitForBit) {
    const Recipe recipe = everyKind();
    // A kind of step added to the variant fails here until everyKind() holds one more step.
    ASSERT_EQ(recipe.steps.size(), std::variant_size_v<Step>);
    const RecipeJson::Decoded decoded = RecipeJson::decode(RecipeJson::encode(recipe, Form::Full));
    ASSERT_TRUE(decoded.recipe) << decoded.error.toStdString();
    EXPECT_TRUE(decoded.error.isEmpty());
    EXPECT_EQ(decoded.recipe->import, recipe.import);
    for (std::size_t i = 0; i < recipe.steps.size(); ++i)
        EXPECT_EQ(decoded.recipe->steps.at(i), recipe.steps[i]) << toolId(recipe.steps[i]);
}

TEST(RecipeJsonTest, TheDocumentSaysItsVersionAndEachStepItsTool) {
    const QJsonObject json = RecipeJson::toJson(everyKind(), Form::Full);
    EXPECT_EQ(json.value("version").toInt(), 1);
    const QJsonArray steps = json.value("steps").toArray();
    ASSERT_EQ(steps.size(), 13);
    // The decoder refuses unknown tool ids, so renaming one would make stored recipes unreadable.
    EXPECT_EQ(steps.at(8).toObject().value("tool").toString(), "Sharpness / Blur");
    EXPECT_EQ(steps.at(0).toObject().value("tool").toString(), "importSharpening");
}

TEST(RecipeJsonTest, TheShareableFormNamesNoFileOfTheUsers) {
    const QByteArray json = RecipeJson::encode(everyKind(), Form::Shareable);
    // Field names are searched for beside the values, so even a file entry with its values emptied
    // would be noticed.
    for (const char* secret : {SECRET_NAME, SECRET_HASH, "/home/ana", "Fotos", "path", "sha1", "modified"})
        EXPECT_FALSE(json.contains(secret)) << secret;
    EXPECT_FALSE(json.contains(QByteArray::number(1LL << 40)));

    const RecipeJson::Decoded decoded = RecipeJson::decode(json);
    ASSERT_TRUE(decoded.recipe) << decoded.error.toStdString();
    // Dropping the file is the only loss allowed; all else must equal the original.
    Recipe expected = everyKind();
    expected.import.file.reset();
    EXPECT_EQ(*decoded.recipe, expected);
}

TEST(RecipeJsonTest, AnImportWithoutItsFileWritesTheSameInBothForms) {
    Recipe recipe = everyKind();
    recipe.import.file.reset();
    EXPECT_EQ(RecipeJson::encode(recipe, Form::Full), RecipeJson::encode(recipe, Form::Shareable));
}

// ---- Damaged recipes ----

using Key = std::variant<const char*, int>;

// The document with the value at path replaced, or removed when value is none.
QJsonValue changed(const QJsonValue& node, std::span<const Key> path,
                   const std::optional<QJsonValue>& value) {
    // Qt's JSON containers are values, so each level takes its child, changes it by recursion and
    // puts it back into its own copy. The path must have at least one key, for front() is read at
    // once.
    if (const auto* key = std::get_if<const char*>(&path.front())) {
        QJsonObject object = node.toObject();
        // An empty optional removes the field, while a JSON null is inserted like any other value.
        if (path.size() > 1)
            object.insert(*key, changed(object.value(*key), path.subspan(1), value));
        else if (value)
            object.insert(*key, *value);
        else
            object.remove(*key);
        return object;
    }
    // The index must exist in the array. Removing an entry moves the later ones down and shortens
    // the list, as when 12 channel toggles become 11.
    const int index = std::get<int>(path.front());
    QJsonArray array = node.toArray();
    if (path.size() > 1)
        array.replace(index, changed(array.at(index), path.subspan(1), value));
    else if (value)
        array.replace(index, *value);
    else
        array.removeAt(index);
    return array;
}

// Makes lists one longer than a limit, 1001 or 10001. Their entries are empty objects, so the
// count must be refused before an entry is read, or the message would differ.
QJsonArray repeated(const QJsonValue& value, int count) {
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(value);
    return array;
}

// Step indices in everyKind().
enum : int {
    // Counts from 0 up to CHANNELS = 12, so a step inserted in everyKind() shifts these and the
    // steps[n] in the messages below.
    SHARPENING,
    EFFECTS,
    CROP,
    ROTATE,
    BRIGHTNESS,
    COLOR,
    RED_EYE,
    BLEMISH,
    SHARPNESS,
    VINTAGE,
    VIGNETTE,
    SEPIA,
    CHANNELS
};

struct DamageCase {
    const char* name;
    std::vector<Key> path;
    // Empty to remove the value at path.
    std::optional<QJsonValue> value;
    // The start of the expected error; what follows may be left off, such as the limits for
    // pictureWidth.
    const char* message;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Where a limit depends on other fields, the numbers follow from everyKind(). The crop starts at x
// = 13 in a picture 869 wide, so its width may be up to 869 - 13 = 856, and 857 is refused. The
// absurd area has sides of 20000, each within 1..100000, but their product is 400 million against
// a limit of 100 million. Effect toggles are checked as a history: entry 0 turned off unchecks
// what was not on, and entry 2 turned on checks an effect that entry 0 had already checked.
const DamageCase DAMAGE_CASES[] = {
    {"NoVersion", {"version"}, std::nullopt, "version: missing"},
    {"VersionTwo", {"version"}, 2, "version: version 2 is not supported; this program reads version 1"},
    {"VersionAsText", {"version"}, "1", "version: expected a number, found a string"},
    {"NoImport", {"import"}, std::nullopt, "import: missing"},
    {"ImportWidthZero", {"import", "width"}, 0, "import.width: 0 is out of range 1..100000"},
    {"ImportHeightFractional", {"import", "height"}, 652.5, "import.height: 652.5 is not a whole number"},
    {"ImportOfAbsurdArea",
     {"import"},
     QJsonObject{{"width", 20'000}, {"height", 20'000}, {"orientation", 1}, {"originalScale", 1}},
     "import: 20000 × 20000 pixels are more than 100000000"},
    {"OrientationNine", {"import", "orientation"}, 9, "import.orientation: 9 is out of range 1..8"},
    {"OriginalScaleBelowOne",
     {"import", "originalScale"},
     0.5,
     "import.originalScale: 0.5 is out of range 1..1000"},
    {"FileWithoutHash", {"import", "file", "sha1"}, std::nullopt, "import.file.sha1: missing"},
    {"FileHashUppercase",
     {"import", "file", "sha1"},
     "3F786850E387550FDAB836ED7E6DC881DE23001B",
     "import.file.sha1: expected 40 lowercase hexadecimal digits"},
    {"FileOfNegativeSize", {"import", "file", "size"}, -1, "import.file.size: -1 is out of range"},
    {"FileWithEmptyPath", {"import", "file", "path"}, "", "import.file.path: empty"},
    {"NoSteps", {"steps"}, std::nullopt, "steps: missing"},
    {"StepsAsObject", {"steps"}, QJsonObject{}, "steps: expected an array, found an object"},
    {"StepAsNumber", {"steps", 0}, 5, "steps[0]: expected an object, found a number"},
    {"StepWithoutTool", {"steps", 3, "tool"}, std::nullopt, "steps[3].tool: missing"},
    {"UnknownTool", {"steps", 1, "tool"}, "sparkle", "steps[1].tool: unknown tool id \"sparkle\""},
    // A step's fields are read for the tool it names.
    {"ToolOfAnotherKind", {"steps", SEPIA, "tool"}, "Advanced Vignette", "steps[11].inner: missing"},
    {"SharpeningScaleAsText",
     {"steps", SHARPENING, "originalScale"},
     "2",
     "steps[0].originalScale: expected a number, found a string"},
    {"UnknownEffect",
     {"steps", EFFECTS, "toggles", 1, "effect"},
     "Sparkle",
     "steps[1].toggles[1].effect: unknown effect \"Sparkle\""},
    {"EffectUncheckedNeverChecked",
     {"steps", EFFECTS, "toggles", 0, "on"},
     false,
     "steps[1].toggles[0]: \"B & W\" is unchecked but was not checked"},
    {"EffectCheckedTwice",
     {"steps", EFFECTS, "toggles", 2, "on"},
     true,
     "steps[1].toggles[2]: \"B & W\" is checked again without being unchecked"},
    {"TooManyEffectTaps",
     {"steps", EFFECTS, "toggles"},
     repeated(QJsonObject{}, 1001),
     "steps[1].toggles: 1001 entries are more than 1000"},
    {"CropPastThePicture", {"steps", CROP, "width"}, 857, "steps[2].width: 857 is out of range 1..856"},
    {"CropOfNoWidth", {"steps", CROP, "width"}, 0, "steps[2].width: 0 is out of range 1..856"},
    {"CropLeftOfThePicture", {"steps", CROP, "x"}, -1, "steps[2].x: -1 is out of range 0..868"},
    {"CropOfAbsurdPicture",
     {"steps", CROP, "pictureWidth"},
     1e9,
     "steps[2].pictureWidth: 1000000000 is out of range"},
    {"UnknownRotation",
     {"steps", ROTATE, "actions", 2},
     "spin",
     "steps[3].actions[2]: unknown action \"spin\""},
    {"BrightnessAboveOne",
     {"steps", BRIGHTNESS, "brightness"},
     1.5,
     "steps[4].brightness: 1.5 is out of range 0..1"},
    {"ContrastLeftOut", {"steps", BRIGHTNESS, "contrast"}, std::nullopt, "steps[4].contrast: missing"},
    {"HueAsBoolean", {"steps", COLOR, "hue"}, true, "steps[5].hue: expected a number, found a boolean"},
    {"MarkOfNegativeDiameter",
     {"steps", RED_EYE, "marks", 1, "diameter"},
     -2,
     "steps[6].marks[1].diameter: -2 is out of range 0..4000"},
    {"MarkFarAway",
     {"steps", BLEMISH, "marks", 0, "x"},
     1e7,
     "steps[7].marks[0].x: 10000000 is out of range"},
    {"MarkWithoutY", {"steps", RED_EYE, "marks", 0, "y"}, std::nullopt, "steps[6].marks[0].y: missing"},
    {"TooManyMarks",
     {"steps", BLEMISH, "marks"},
     repeated(QJsonObject{}, 10'001),
     "steps[7].marks: 10001 entries are more than 10000"},
    {"ShownAtNoSize",
     {"steps", SHARPNESS, "displayedWidth"},
     0,
     "steps[8].displayedWidth: 0 is out of range 1..100000"},
    {"GrainSeedAsNumber",
     {"steps", VINTAGE, "grainSeed"},
     1234,
     "steps[9].grainSeed: expected a string, found a number"},
    {"GrainSeedTooLong",
     {"steps", VINTAGE, "grainSeed"},
     "10000000000000000",
     "steps[9].grainSeed: expected 1 to 16 lowercase hexadecimal digits"},
    {"VignetteStrengthNull",
     {"steps", VIGNETTE, "strength"},
     QJsonValue(QJsonValue::Null),
     "steps[10].strength: expected a number, found null"},
    {"ElevenChannelToggles",
     {"steps", CHANNELS, "toggles", 11},
     std::nullopt,
     "steps[12].toggles: expected 12 entries, found 11"},
    {"ChannelToggleAsNumber",
     {"steps", CHANNELS, "toggles", 3},
     1,
     "steps[12].toggles[3]: expected a boolean, found a number"},
};

class DamagedRecipe : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecipe, IsRefusedWithAMessageNamingThePlace) {
    const DamageCase& c = GetParam();
    // The full form is damaged, since the shareable one has no import.file fields to spoil.
    const QJsonValue damaged =
        changed(RecipeJson::toJson(everyKind(), Form::Full), std::span(c.path), c.value);
    const RecipeJson::Decoded decoded = decode(damaged.toObject());
    EXPECT_FALSE(decoded.recipe);
    EXPECT_TRUE(decoded.error.startsWith(QString::fromUtf8(c.message))) << decoded.error.toStdString();
}

// These names become parts of test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Fields, DamagedRecipe, testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedTextCase {
    const char* name;
    QByteArray text;
    const char* message;
};

void PrintTo(const DamagedTextCase& c, std::ostream* os) {
    *os << c.name;
}

// The parser's own reason follows "not JSON: " and is not compared. The oversized text is 16777217
// spaces, one more than MAX_BYTES; blank text is not JSON either, so its message shows that the
// length is checked before parsing.
const DamagedTextCase DAMAGED_TEXT_CASES[] = {
    {"Empty", "", "not JSON: "},
    {"CutShort", R"({"version": 1, "import": {"width": 3)", "not JSON: "},
    {"NotText", QByteArray("\x89PNG\r\n\x1a\n", 8), "not JSON: "},
    {"AnArray", "[1, 2]", "not a recipe: the document is not a JSON object"},
    {"TooLong", QByteArray(RecipeJson::MAX_BYTES + 1, ' '), "16777217 bytes are more than a recipe may have"},
};

class DamagedRecipeText : public testing::TestWithParam<DamagedTextCase> {};

TEST_P(DamagedRecipeText, IsRefusedWithAMessage) {
    const RecipeJson::Decoded decoded = RecipeJson::decode(GetParam().text);
    EXPECT_FALSE(decoded.recipe);
    EXPECT_TRUE(decoded.error.startsWith(QString::fromUtf8(GetParam().message)))
        << decoded.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Text, DamagedRecipeText, testing::ValuesIn(DAMAGED_TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeJsonTest, UnknownFieldsAreLeftAlone) {
    QJsonObject json = RecipeJson::toJson(everyKind(), Form::Full);
    // Added at the top level, the field must neither cause an error nor change the recipe that is
    // read.
    json.insert("comment", "made on the train");
    const RecipeJson::Decoded decoded = decode(json);
    ASSERT_TRUE(decoded.recipe) << decoded.error.toStdString();
    EXPECT_EQ(*decoded.recipe, everyKind());
}

} // namespace
