/*
 * Converts a recipe, meaning an import description and an ordered list of edit steps, to JSON and
 * back. Writing visits each step's variant with StepFields and adds its tool id; reading looks
 * that id up in STEP_READERS and calls the matching reader. The two directions must agree on key
 * names, units and ranges, so a change to a step touches both. Readers check values as they take
 * them and report damage through JsonNode::fail; decode catches the resulting JsonDamage and
 * returns its message, so a caller gets either a whole recipe or an error.
 */
#include "platform/services/photo/RecipeJson.h"

#include "picture/recipe/ToolIds.h"
#include "picture/tools/Effects.h"
#include "platform/services/photo/JsonNode.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <set>

namespace platform::services {

using namespace recipe;

namespace {

// Bounds that no recipe of a real edit comes near, so a hostile one cannot make the replay
// allocate or loop without end.
constexpr qsizetype MAX_STEPS = 10'000;
constexpr qsizetype MAX_MARKS = 10'000;
constexpr qsizetype MAX_TAPS = 1'000;
constexpr int MAX_SIDE = 100'000;
constexpr double MAX_ORIGINAL_SCALE = 1'000;
constexpr double MAX_MARK_POSITION = 1e6;
constexpr double MAX_MARK_DIAMETER = 4'000;
constexpr double MAX_DISPLAYED_SIDE = 100'000;
// A JSON number is held as a double here, which represents every integer up to 2^53 exactly;
// beyond that neighbouring integers merge.
constexpr std::int64_t MAX_EXACT = std::int64_t{1} << 53;
constexpr int SHA1_DIGITS = 40;
// Sixteen hexadecimal digits are 64 bits, so a seed that passes this limit cannot overflow
// toULongLong.
constexpr int MAX_SEED_DIGITS = 16;

// Used in both directions, by StepFields to write and by readRotationAction to read, so a name
// cannot differ between them. Renaming one makes recipes already written with it unreadable.
constexpr std::array<std::pair<RotationAction, const char*>, 4> ROTATION_ACTIONS{{
    {RotationAction::RotateLeft, "rotateLeft"},
    {RotationAction::RotateRight, "rotateRight"},
    {RotationAction::Flip, "flip"},
    {RotationAction::Mirror, "mirror"},
}};

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// ---- Writing ----

QJsonValue orNull(const std::optional<double>& value) {
    // An unset value is written as an explicit null rather than left out, so the key is present
    // either way; positionOrNone is the counterpart on reading.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Only the width is stored, as the diameter; readMarks puts that number back into both width and
// height.
QJsonArray marksArray(const std::vector<utils::CircleMark>& marks) {
    QJsonArray array;
    for (const utils::CircleMark& mark : marks)
        array.append(QJsonObject{{"x", mark.x}, {"y", mark.y}, {"diameter", mark.width}});
    return array;
}

QJsonObject importObject(const Import& import, RecipeJson::Form form) {
    QJsonObject object{{"width", import.width},
                       {"height", import.height},
                       {"orientation", import.orientation},
                       {"originalScale", import.originalScale}};
    // The source file's path, size, time and hash go out only in the Full form, and only if the
    // recipe has them. readImport treats the key as optional, so both forms can be read back.
    if (import.file && form == RecipeJson::Form::Full) {
        const SourceFile& file = *import.file;
        object.insert("file", QJsonObject{{"path", text(file.path)},
                                          {"size", static_cast<double>(file.size)},
                                          {"modified", static_cast<double>(file.modified)},
                                          {"sha1", text(file.sha1)}});
    }
    return object;
}

// The fields of each step kind, beside its "tool".
struct StepFields {
    // One overload for each kind of step. std::visit needs an overload for every alternative of
    // the variant, so a new kind of step does not compile until its fields are written here.
    QJsonObject operator()(const ImportSharpeningStep& step) const {
        return {{"originalScale", step.originalScale}};
    }

    QJsonObject operator()(const EffectsStep& step) const {
        QJsonArray toggles;
        for (const EffectToggle& toggle : step.toggles)
            toggles.append(QJsonObject{{"effect", text(toggle.effect)}, {"on", toggle.on}});
        return {{"toggles", toggles}};
    }

    QJsonObject operator()(const CropStep& step) const {
        return {{"x", step.rect.x},
                {"y", step.rect.y},
                {"width", step.rect.width},
                {"height", step.rect.height},
                {"pictureWidth", step.pictureWidth},
                {"pictureHeight", step.pictureHeight}};
    }

    QJsonObject operator()(const RotationStep& step) const {
        QJsonArray actions;
        // The actions stay in the order they were made, because a turn followed by a flip is not
        // the same as the flip followed by the turn.
        for (RotationAction action : step.actions)
            for (const auto& [value, name] : ROTATION_ACTIONS)
                if (value == action)
                    actions.append(QLatin1StringView(name));
        return {{"actions", actions}};
    }

    QJsonObject operator()(const BrightnessStep& step) const {
        // Brightness and contrast are independently optional: a step with only one of them set
        // writes null for the other.
        return {{"brightness", orNull(step.brightness)}, {"contrast", orNull(step.contrast)}};
    }

    QJsonObject operator()(const ColorStep& step) const {
        return {{"saturation", orNull(step.saturation)}, {"hue", orNull(step.hue)}};
    }

    QJsonObject operator()(const RedEyeStep& step) const { return {{"marks", marksArray(step.marks)}}; }
    QJsonObject operator()(const BlemishStep& step) const { return {{"marks", marksArray(step.marks)}}; }

    QJsonObject operator()(const SharpnessStep& step) const {
        return {{"position", step.position},
                {"displayedWidth", step.displayedWidth},
                {"displayedHeight", step.displayedHeight}};
    }

    // QString::number gives lowercase digits without leading zeros, so a seed of 255 is written as
    // "ff" and 0 as "0". Both satisfy isHex in readVintage, which accepts no capitals.
    QJsonObject operator()(const VintageStep& step) const {
        // Hexadecimal text: a 64-bit seed does not fit a JSON number exactly.
        return {{"age", step.age},
                {"vignette", step.vignette},
                {"grain", step.grain},
                {"grainSeed", QString::number(step.grainSeed, 16)}};
    }

    QJsonObject operator()(const VignetteStep& step) const {
        return {{"inner", step.inner}, {"outer", step.outer}, {"strength", step.strength}};
    }

    QJsonObject operator()(const SepiaStep& step) const {
        return {{"color", step.color}, {"contrast", step.contrast}, {"offset", step.offset}};
    }

    QJsonObject operator()(const ChannelsStep& step) const {
        QJsonArray toggles;
        // Written by place, without names, so an entry's index is its only identity and the order
        // must stay as it is.
        for (bool on : step.toggles)
            toggles.append(on);
        return {{"toggles", toggles}};
    }
};

QJsonObject stepObject(const Step& step) {
    QJsonObject object = std::visit(StepFields{}, step);
    // The id is added after the visit, so StepFields need not know it. readStep uses this key to
    // choose the reader.
    object.insert("tool", text(toolId(step)));
    return object;
}

// ---- Reading ----

double position(const JsonNode& step, const char* key) {
    // Positions are fractions from 0 to 1, whatever scale a control shows them on.
    return step.field(key).real(0, 1);
}

std::optional<double> positionOrNone(const JsonNode& step, const char* key) {
    return step.field(key).realOrNull(0, 1);
}

int side(const JsonNode& node, const char* key) {
    // The limit of 100,000 fits an int, so the cast loses nothing.
    return static_cast<int>(node.field(key).integer(1, MAX_SIDE));
}

// Width × height within what the photo decoder accepts.
void checkArea(const JsonNode& node, int width, int height) {
    // Widened before multiplying: two sides of 100,000 each pass side(), but their product of
    // 10,000,000,000 does not fit a 32-bit int.
    if (static_cast<long long>(width) * height > PhotoDecoder::MAX_PIXELS)
        node.fail(QStringLiteral("%1 × %2 pixels are more than %3")
                      .arg(width)
                      .arg(height)
                      .arg(PhotoDecoder::MAX_PIXELS));
}

// Checks the length and the characters together. Capitals are refused, so a value has one spelling
// of its digits.
bool isHex(const QString& value, int minDigits, int maxDigits) {
    if (value.size() < minDigits || value.size() > maxDigits)
        return false;
    return std::all_of(value.begin(), value.end(),
                       [](QChar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

SourceFile readFile(const JsonNode& file) {
    SourceFile result;
    const JsonNode path = file.field("path");
    result.path = path.string().toStdString();
    // The failure is raised on the path's own node rather than on the file object, so the report
    // is tied to the field at fault.
    if (result.path.empty())
        path.fail(QStringLiteral("empty"));
    result.size = file.field("size").integer(0, MAX_EXACT);
    // Negative times are accepted, unlike negative sizes; the bound in both directions keeps the
    // number exact as a double.
    result.modified = file.field("modified").integer(-MAX_EXACT, MAX_EXACT);
    const JsonNode sha1 = file.field("sha1");
    const QString digits = sha1.string();
    if (!isHex(digits, SHA1_DIGITS, SHA1_DIGITS))
        sha1.fail(QStringLiteral("expected 40 lowercase hexadecimal digits, found \"%1\"").arg(digits));
    result.sha1 = digits.toStdString();
    return result;
}

Import readImport(const JsonNode& import) {
    Import result;
    result.width = side(import, "width");
    result.height = side(import, "height");
    // Each side has passed its own limit by now; this limits the product, which two long sides can
    // still exceed.
    checkArea(import, result.width, result.height);
    result.orientation = static_cast<int>(import.field("orientation").integer(1, 8));
    result.originalScale = import.field("originalScale").real(1, MAX_ORIGINAL_SCALE);
    // A missing file entry leaves result.file unset, but one that is present must be complete and
    // valid.
    if (std::optional<JsonNode> file = import.optionalField("file"))
        result.file = readFile(*file);
    return result;
}

std::vector<utils::CircleMark> readMarks(const JsonNode& step) {
    std::vector<utils::CircleMark> marks;
    for (const JsonNode& mark : step.field("marks").elements(MAX_MARKS)) {
        // Marks may lie outside the picture, so negative positions are allowed; the bound only
        // keeps the numbers within reason.
        const double x = mark.field("x").real(-MAX_MARK_POSITION, MAX_MARK_POSITION);
        const double y = mark.field("y").real(-MAX_MARK_POSITION, MAX_MARK_POSITION);
        const double diameter = mark.field("diameter").real(0, MAX_MARK_DIAMETER);
        marks.push_back({x, y, diameter, diameter});
    }
    return marks;
}

Step readImportSharpening(const JsonNode& step) {
    return ImportSharpeningStep{step.field("originalScale").real(1, MAX_ORIGINAL_SCALE)};
}

// The panel can only check a row that is unchecked and uncheck one that is checked; a path that
// does otherwise was not made by it.
Step readEffects(const JsonNode& step) {
    EffectsStep result;
    // The labels checked at this point of the replayed taps. On, off, on for one effect passes;
    // on, on fails at the second tap, and an off that comes first fails at once. Effects may still
    // be checked when the list ends.
    std::set<std::string, std::less<>> checked;
    for (const JsonNode& tap : step.field("toggles").elements(MAX_TAPS)) {
        const JsonNode effect = tap.field("effect");
        const std::string label = effect.string().toStdString();
        if (!tools::Effects::isLabel(label))
            effect.fail(QStringLiteral("unknown effect \"%1\"").arg(text(label)));
        const bool on = tap.field("on").boolean();
        if (on && checked.contains(label))
            tap.fail(QStringLiteral("\"%1\" is checked again without being unchecked").arg(text(label)));
        if (!on && !checked.contains(label))
            tap.fail(QStringLiteral("\"%1\" is unchecked but was not checked").arg(text(label)));
        if (on)
            checked.insert(label);
        else
            checked.erase(label);
        result.toggles.push_back({label, on});
    }
    return result;
}

Step readCrop(const JsonNode& step) {
    CropStep result;
    // The picture's size is read first because it bounds the rectangle. In a picture 800 wide, x
    // may be 0 to 799; with x at 700 the width may be 1 to 100, so the crop is never empty and
    // never reaches past the edge.
    result.pictureWidth = side(step, "pictureWidth");
    result.pictureHeight = side(step, "pictureHeight");
    checkArea(step, result.pictureWidth, result.pictureHeight);
    result.rect.x = static_cast<int>(step.field("x").integer(0, result.pictureWidth - 1));
    result.rect.y = static_cast<int>(step.field("y").integer(0, result.pictureHeight - 1));
    result.rect.width = static_cast<int>(step.field("width").integer(1, result.pictureWidth - result.rect.x));
    result.rect.height =
        static_cast<int>(step.field("height").integer(1, result.pictureHeight - result.rect.y));
    return result;
}

RotationAction readRotationAction(const JsonNode& node) {
    const QString name = node.string();
    for (const auto& [action, actionName] : ROTATION_ACTIONS)
        if (name == QLatin1StringView(actionName))
            return action;
    // No return follows, so this relies on fail leaving by an exception; readStep ends the same
    // way.
    node.fail(QStringLiteral("unknown action \"%1\"").arg(name));
}

Step readRotation(const JsonNode& step) {
    RotationStep result;
    for (const JsonNode& action : step.field("actions").elements(MAX_TAPS))
        result.actions.push_back(readRotationAction(action));
    return result;
}

Step readBrightness(const JsonNode& step) {
    return BrightnessStep{positionOrNone(step, "brightness"), positionOrNone(step, "contrast")};
}

Step readColor(const JsonNode& step) {
    return ColorStep{positionOrNone(step, "saturation"), positionOrNone(step, "hue")};
}

Step readRedEye(const JsonNode& step) {
    return RedEyeStep{readMarks(step)};
}

Step readBlemish(const JsonNode& step) {
    return BlemishStep{readMarks(step)};
}

Step readSharpness(const JsonNode& step) {
    // Braces fill the struct by place and evaluate from left to right, so the order must match its
    // members and also decides which of several bad fields is reported.
    return SharpnessStep{position(step, "position"), step.field("displayedWidth").real(1, MAX_DISPLAYED_SIDE),
                         step.field("displayedHeight").real(1, MAX_DISPLAYED_SIDE)};
}

Step readVintage(const JsonNode& step) {
    // The three positions are set here and the seed further down, once its digits have been
    // checked.
    VintageStep result{position(step, "age"), position(step, "vignette"), position(step, "grain")};
    const JsonNode seed = step.field("grainSeed");
    const QString digits = seed.string();
    if (!isHex(digits, 1, MAX_SEED_DIGITS))
        seed.fail(QStringLiteral("expected 1 to 16 lowercase hexadecimal digits, found \"%1\"").arg(digits));
    // isHex has already ruled out signs, prefixes, empty text and more than 16 digits, so the
    // conversion needs no success flag.
    result.grainSeed = digits.toULongLong(nullptr, 16);
    return result;
}

Step readVignette(const JsonNode& step) {
    return VignetteStep{position(step, "inner"), position(step, "outer"), position(step, "strength")};
}

Step readSepia(const JsonNode& step) {
    return SepiaStep{position(step, "color"), position(step, "contrast"), position(step, "offset")};
}

Step readChannels(const JsonNode& step) {
    ChannelsStep result;
    const JsonNode toggles = step.field("toggles");
    // The array's fixed size serves as the upper limit, and the comparison below also refuses a
    // shorter list; without it the remaining toggles would silently keep their defaults.
    const std::vector<JsonNode> elements = toggles.elements(result.toggles.size());
    if (elements.size() != result.toggles.size())
        toggles.fail(QStringLiteral("expected 12 entries, found %1").arg(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i)
        result.toggles[i] = elements[i].boolean();
    return result;
}

// Ties a tool id to the function that reads its step. Every reader has the same signature and
// returns the Step variant, so a plain function pointer is enough.
struct StepReader {
    std::string_view tool;
    Step (*read)(const JsonNode& step);
};

// A new tool needs an entry here as well as an overload in StepFields. Nothing in the compiler
// checks this table: a step left out could be written but would be refused on reading as an
// unknown tool.
constexpr std::array STEP_READERS{
    StepReader{ToolIds::IMPORT_SHARPENING, &readImportSharpening},
    StepReader{ToolIds::EFFECTS, &readEffects},
    StepReader{ToolIds::CROP, &readCrop},
    StepReader{ToolIds::ROTATE, &readRotation},
    StepReader{ToolIds::BRIGHTNESS, &readBrightness},
    StepReader{ToolIds::COLOR, &readColor},
    StepReader{ToolIds::RED_EYE, &readRedEye},
    StepReader{ToolIds::BLEMISH, &readBlemish},
    StepReader{ToolIds::SHARPNESS_BLUR, &readSharpness},
    StepReader{ToolIds::VINTAGE, &readVintage},
    StepReader{ToolIds::ADV_VIGNETTE, &readVignette},
    StepReader{ToolIds::ADV_SEPIA, &readSepia},
    StepReader{ToolIds::CHANNELS, &readChannels},
};

Step readStep(const JsonNode& step) {
    const JsonNode tool = step.field("tool");
    const std::string id = tool.string().toStdString();
    // A linear search is enough for a table this short, and the ids are compared exactly,
    // including case.
    for (const StepReader& reader : STEP_READERS)
        if (reader.tool == id)
            return reader.read(step);
    tool.fail(QStringLiteral("unknown tool id \"%1\"").arg(text(id)));
}

Recipe readRecipe(const JsonNode& root) {
    // The version is checked before anything else is read, so a recipe of another version is
    // reported as such and not as a missing or strange field.
    const JsonNode version = root.field("version");
    // The range is as wide as exact integers allow, so that version 0 or 99 reaches the message
    // below instead of failing as out of range.
    const std::int64_t number = version.integer(-MAX_EXACT, MAX_EXACT);
    if (number != RecipeJson::VERSION)
        version.fail(QStringLiteral("version %1 is not supported; this program reads version %2")
                         .arg(number)
                         .arg(RecipeJson::VERSION));
    Recipe recipe;
    recipe.import = readImport(root.field("import"));
    // Steps are appended in document order, which is the order of the edits. The first bad step
    // ends the reading, and the partly filled recipe is dropped.
    for (const JsonNode& step : root.field("steps").elements(MAX_STEPS))
        recipe.steps.push_back(readStep(step));
    return recipe;
}

} // namespace

// Walks the steps in order and performs no range checks; the limits are applied only when a recipe
// is read.
QJsonObject RecipeJson::toJson(const Recipe& recipe, Form form) {
    QJsonArray steps;
    for (const Step& step : recipe.steps)
        steps.append(stepObject(step));
    return {{"version", VERSION}, {"import", importObject(recipe.import, form)}, {"steps", steps}};
}

QByteArray RecipeJson::encode(const Recipe& recipe, Form form) {
    // Compact output has no line breaks or indentation. QJsonObject keeps its keys sorted, so the
    // order of insertion above does not show in the text.
    return QJsonDocument(toJson(recipe, form)).toJson(QJsonDocument::Compact);
}

RecipeJson::Decoded RecipeJson::decode(const QByteArray& json) {
    // Tested before parsing, so oversized input costs no more than reading its size.
    if (json.size() > MAX_BYTES)
        return {
            std::nullopt,
            QStringLiteral("%1 bytes are more than a recipe may have (%2)").arg(json.size()).arg(MAX_BYTES)};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {
            std::nullopt,
            QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)};
    // Valid JSON may also be an array, which has no fields to read; it is refused here, before a
    // root node is made.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("not a recipe: the document is not a JSON object")};
    try {
        // An empty message accompanies a recipe, and a missing recipe comes with the reason.
        // JsonDamage is the only exception caught, so others, such as a failed allocation, pass on
        // to the caller.
        return {readRecipe(JsonNode(document.object(), QString())), QString()};
    } catch (const JsonDamage& damage) {
        return {std::nullopt, damage.message};
    }
}

} // namespace platform::services
