/*
 * Ties each operation's option word to a function that turns its argument into something the
 * runner can call later. These functions parse the argument at once and capture the results by
 * value, so a bad value fails before any picture is decoded and a closure reads nothing from the
 * command line. A closure gets the current bitmap by reference to its pointer: it either changes
 * the pixels or assigns a new bitmap for the next operation. The table at the end is what the
 * lookup searches, and its argument kinds decide which functions may dereference their argument
 * without a test.
 */
#include "batch/OperationTable.h"

#include "batch/ImageFile.h"
#include "batch/ImportOperation.h"
#include "batch/PngSides.h"
#include "batch/RecipeOperation.h"
#include "picture/geom/ColorMatrix.h"
#include "picture/tools/BlemishRemoval.h"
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

#include <array>
#include <string>

namespace batch {

namespace {

using raster::BitmapData;
using raster::BitmapPtr;
using utils::ImageProcessing;

// Marks are limited so that one mark's work and buffers stay small whatever the command line.
constexpr double MAX_MARK_DIAMETER = 4000;
// Negative positions are accepted because a circle may begin left of the picture or above it and
// still reach into it.
constexpr double MAX_MARK_POSITION = 1e6;

// Takes a plain function pointer, so only a function or a lambda without captures fits. An
// operation with parameters has to build its own closure.
BatchOperation inPlace(std::string name, void (*apply)(BitmapData&)) {
    return {std::move(name), [apply](BitmapPtr& bitmap) { apply(*bitmap); }};
}

// The mark is a box given by its top-left corner, with the diameter as both width and height:
// "10,20,30" becomes {10, 20, 30, 30}. The indexing relies on split giving the three parts asked
// for.
utils::CircleMark circleMark(const ValueParser& parser, std::string_view text) {
    const auto values = parser.split(text, ',', 3);
    const double x = parser.realIn(values[0], -MAX_MARK_POSITION, MAX_MARK_POSITION);
    const double y = parser.realIn(values[1], -MAX_MARK_POSITION, MAX_MARK_POSITION);
    const double diameter = parser.realIn(values[2], 0, MAX_MARK_DIAMETER);
    return {x, y, diameter, diameter};
}

// The match is exact, upper and lower case included. There is no return after the loop, so this
// relies on fail() never coming back.
std::string effectLabel(const ValueParser& parser, std::string_view text) {
    for (std::string_view label : tools::Effects::LABELS)
        if (label == text)
            return std::string(label);
    parser.fail("unknown effect '" + std::string(text) + "'");
}

BatchOperation matrix(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 20);
    geom::ColorMatrix colorMatrix;
    // The values fill the matrix row by row, five to a row: the eighth, at index 7, lands in the
    // second row, third column. The count asked of split keeps the index within the 20 entries.
    for (std::size_t i = 0; i < values.size(); ++i)
        colorMatrix.matrix[i] = parser.real(values[i]);
    return {"matrix", [colorMatrix](BitmapPtr& bitmap) { colorMatrix.filter().apply(*bitmap); }};
}

// An unknown name gives a null function, which is refused here, before the closure could call it.
// The operation takes the preset's own name, so the timing output shows which preset ran. Source
// and target are the same bitmap.
BatchOperation preset(const ValueParser& parser, std::optional<std::string_view> argument) {
    const tools::Effects::Preset apply = tools::Effects::colorPreset(*argument);
    if (!apply)
        parser.fail("unknown preset '" + std::string(*argument) + "'");
    return {std::string(*argument), [apply](BitmapPtr& bitmap) { apply(*bitmap, *bitmap); }};
}

// Values are left out from the right: "40" gives offset 40, weight 0.33 and green offset 20, while
// "40,0.5" changes the weight and keeps 20. A green offset therefore needs a weight before it. The
// help text in the table repeats both defaults.
BatchOperation sepia(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 1, 3);
    const int redOffset = parser.integer(values[0]);
    const double weight = values.size() > 1 ? parser.real(values[1]) : 0.33;
    const double greenOffset = values.size() > 2 ? parser.real(values[2]) : 20;
    return {"sepia",
            [=](BitmapPtr& bitmap) { ImageProcessing::sepia(*bitmap, redOffset, weight, greenOffset); }};
}

// The unnamed parameters are there only to match the signature the table stores; its kind None
// means that no argument is ever taken for this option.
BatchOperation emboss(const ValueParser&, std::optional<std::string_view>) {
    return inPlace("emboss", &ImageProcessing::emboss);
}

BatchOperation autoBrightness(const ValueParser&, std::optional<std::string_view>) {
    return inPlace("auto-brightness", &ImageProcessing::autoBrightness);
}

BatchOperation autoContrast(const ValueParser&, std::optional<std::string_view>) {
    return inPlace("auto-contrast", &ImageProcessing::autoContrast);
}

BatchOperation invert(const ValueParser&, std::optional<std::string_view>) {
    return inPlace("invert", &ImageProcessing::invert);
}

BatchOperation vignette(const ValueParser& parser, std::optional<std::string_view> argument) {
    // Without an argument the filter is called with the bitmap alone and uses its own defaults,
    // which the table's help text lists.
    if (!argument)
        return inPlace("vignette", [](BitmapData& bitmap) { ImageProcessing::vignette(bitmap); });
    const auto values = parser.split(*argument, ',', 6);
    const std::uint32_t color0 = parser.color(values[0]);
    const std::uint32_t color1 = parser.color(values[1]);
    const double alpha0 = parser.realIn(values[2], 0, 1);
    const double alpha1 = parser.realIn(values[3], 0, 1);
    const double ratio0 = parser.realIn(values[4], 0, 255);
    // The first ratio is the lower bound of the second, so the two must be read in this order.
    // With 100 as the first, a second of 50 is refused although it lies within 0..255.
    const double ratio1 = parser.realIn(values[5], ratio0, 255);
    return {"vignette", [=](BitmapPtr& bitmap) {
                ImageProcessing::vignette(*bitmap, color0, color1, alpha0, alpha1, ratio0, ratio1);
            }};
}

BatchOperation vintage(const ValueParser& parser, std::optional<std::string_view> argument) {
    if (!argument)
        return inPlace("vintage", [](BitmapData& bitmap) { ImageProcessing::vintage(bitmap); });
    // An argument must give all three values; unlike sepia, there is no shorter form that keeps
    // some of the defaults.
    const auto values = parser.split(*argument, ',', 3);
    const double age = parser.realIn(values[0], 0, 1);
    const double strength = parser.realIn(values[1], 0, 1);
    const double grain = parser.realIn(values[2], 0, 1);
    return {"vintage", [=](BitmapPtr& bitmap) { ImageProcessing::vintage(*bitmap, age, strength, grain); }};
}

BatchOperation blemish(const ValueParser& parser, std::optional<std::string_view> argument) {
    const utils::CircleMark mark = circleMark(parser, *argument);
    // One option carries one mark. Repeated options run one after another, so a later mark works
    // on pixels that an earlier one may already have painted over.
    return {"blemish", [mark](BitmapPtr& bitmap) { ImageProcessing::fixBlemish(*bitmap, mark); }};
}

BatchOperation redEye(const ValueParser& parser, std::optional<std::string_view> argument) {
    std::vector<utils::CircleMark> marks;
    // All circles are collected first and handed to the correction in a single call, unlike
    // blemish marks, which run one by one. The limit of 10,000 parts bounds the work one option
    // can ask for.
    for (std::string_view text : parser.split(*argument, ';', 1, 10'000))
        marks.push_back(circleMark(parser, text));
    return {"redeye",
            [marks](BitmapPtr& bitmap) { bitmap = tools::RedEyeCorrection::correct(*bitmap, marks); }};
}

// The remainder keeps the sign of its left operand, so -1 % 4 is -1; adding 4 gives 3, and the
// second remainder leaves it at 3. For 5 the steps give 1, then 5, then 1 again. Taking the first
// remainder before adding also keeps the sum from overflowing for very large numbers.
BatchOperation rotate(const ValueParser& parser, std::optional<std::string_view> argument) {
    // Counted clockwise, so that -1 is a quarter turn the other way.
    const int turns = (parser.integer(*argument) % 4 + 4) % 4;
    return {"rotate", [turns](BitmapPtr& bitmap) { bitmap = ImageProcessing::rotateBy90(turns, *bitmap); }};
}

BatchOperation flip(const ValueParser&, std::optional<std::string_view>) {
    // The first flag turns the picture upside down and the second swaps left and right; mirror
    // passes them the other way round.
    return inPlace("flip", [](BitmapData& bitmap) { ImageProcessing::flipBitmap(bitmap, true, false); });
}

BatchOperation mirror(const ValueParser&, std::optional<std::string_view>) {
    return inPlace("mirror", [](BitmapData& bitmap) { ImageProcessing::flipBitmap(bitmap, false, true); });
}

BatchOperation crop(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 4);
    const int x = parser.integer(values[0]);
    const int y = parser.integer(values[1]);
    // Width and height are joined again as "WxH" so that they go through the same size check as
    // --resize: "10,20,300,200" is checked as "300x200". The corner is read as two plain integers
    // and has no such limit.
    const auto size =
        parser.size(std::string(values[2]) + "x" + std::string(values[3]), ImageFile::MAX_PIXELS);
    // A size within the pixel limit can still have a side too long for PNG. Checking here refuses
    // it before INPUT is opened; the runner's own check comes only after every operation has run.
    // It also applies to a crop that a later operation would make smaller.
    PngSides::check(size.first, size.second);
    return {"crop",
            [=](BitmapPtr& bitmap) { bitmap = tools::Crop::crop(*bitmap, x, y, size.first, size.second); }};
}

// A dash stays an empty optional all the way to the tool and is not turned into zero: "20,-" sets
// the brightness to 20 and leaves the contrast unset.
BatchOperation brightnessContrast(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 2);
    const std::optional<double> brightness = parser.optionalReal(values[0]);
    const std::optional<double> contrast = parser.optionalReal(values[1]);
    return {"brightness-contrast", [=](BitmapPtr& bitmap) {
                tools::BrightnessContrast::apply(*bitmap, *bitmap, brightness, contrast);
            }};
}

// Works as brightness and contrast do: "-,180" sets only the hue. The tool reads from and writes
// to the same bitmap.
BatchOperation saturationHue(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 2);
    const std::optional<double> saturation = parser.optionalReal(values[0]);
    const std::optional<double> hue = parser.optionalReal(values[1]);
    return {"saturation-hue",
            [=](BitmapPtr& bitmap) { tools::SaturationHue::apply(*bitmap, *bitmap, saturation, hue); }};
}

BatchOperation sharpness(const ValueParser& parser, std::optional<std::string_view> argument) {
    const double value = parser.realIn(*argument, 0, 100);
    return {"sharpness", [value](BitmapPtr& bitmap) {
                // The tool gets an untouched copy to read from while it writes the result into the
                // bitmap. The copy has to be made when the operation runs, since no picture exists
                // yet while the command line is being read.
                const BitmapPtr source = bitmap->clone();
                // The last two arguments are the size the picture is shown at; passing the
                // bitmap's own size gives the result for an unscaled view.
                tools::Sharpness::apply(*bitmap, *source, value, bitmap->width(), bitmap->height());
            }};
}

// Each number is a sum of source bits for one output: "1,2,4" takes every colour from itself,
// "4,2,1" swaps red and blue, and 3 draws on both red and green. Four bits make 15 the highest
// mask.
BatchOperation channels(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 3);
    const int red = parser.integerIn(values[0], 0, 15);
    const int green = parser.integerIn(values[1], 0, 15);
    const int blue = parser.integerIn(values[2], 0, 15);
    return {"channels",
            [=](BitmapPtr& bitmap) { tools::ColorChannels::apply(*bitmap, *bitmap, red, green, blue); }};
}

BatchOperation effect(const ValueParser& parser, std::optional<std::string_view> argument) {
    const std::string label = effectLabel(parser, *argument);
    return {"effect", [label](BitmapPtr& bitmap) {
                // Keeps the picture as it stood before this effect, since the bitmap itself is the
                // target. Effects from earlier options are part of that copy, so repeated options
                // build on each other.
                const BitmapPtr previous = bitmap->clone();
                tools::Effects::applyOnTop(label, *bitmap, *previous);
            }};
}

BatchOperation effects(const ValueParser& parser, std::optional<std::string_view> argument) {
    tools::Effects::Selection selection;
    // An empty argument is valid and selects no effect; it skips split, which is asked for at
    // least one part and at most as many as there are labels.
    if (!argument->empty())
        for (std::string_view text : parser.split(*argument, ';', 1, tools::Effects::LABELS.size()))
            selection.insert(effectLabel(parser, text));
    return {"effects", [selection](BitmapPtr& bitmap) {
                // The whole selection is computed from this one copy in a single call, whereas
                // repeated --effect options each start from the result of the one before.
                const BitmapPtr source = bitmap->clone();
                tools::Effects::recompute(*bitmap, *source, selection);
            }};
}

// Width and height are independent, so the proportions may change. The target size is fully known
// from the argument, which lets both limits, total pixels and PNG sides, be checked before any
// decoding.
BatchOperation resize(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto size = parser.size(*argument, ImageFile::MAX_PIXELS);
    PngSides::check(size.first, size.second);
    return {"resize", [size](BitmapPtr& bitmap) {
                bitmap = tools::ExportScaling::resample(*bitmap, size.first, size.second);
            }};
}

// Hands the strength straight to the raster filter, with 0 as the neutral value. This is a
// different scale from --sharpness, where 50 is the middle between blur and sharpening.
BatchOperation sharpen(const ValueParser& parser, std::optional<std::string_view> argument) {
    const double strength = parser.realIn(*argument, 0, 1000);
    return {"sharpen", [strength](BitmapPtr& bitmap) { raster::SharpenFilter(strength).apply(*bitmap); }};
}

// The radii may be fractions and differ between the axes, while the passes are a whole number. The
// upper bounds limit how much work one option can request.
BatchOperation boxBlur(const ValueParser& parser, std::optional<std::string_view> argument) {
    const auto values = parser.split(*argument, ',', 3);
    const double radiusX = parser.realIn(values[0], 0, 10'000);
    const double radiusY = parser.realIn(values[1], 0, 10'000);
    const int passes = parser.integerIn(values[2], 0, 100);
    return {"box-blur",
            [=](BitmapPtr& bitmap) { raster::BlurFilter(radiusX, radiusY, passes).apply(*bitmap); }};
}

// The kind has to agree with the function beside it: one that dereferences its argument must be
// Required, and an Optional one must test it first. The names include their dashes because the
// lookup compares whole words. The parser handles --help, --time, --threads and --png-level before
// it looks here, so an entry with one of those names would never be reached.
constexpr std::array TABLE{
    OptionDefinition{"--import", ArgumentKind::Required, "WxH",
                     "open INPUT as the application does on a W x H screen: EXIF orientation, downscale, "
                     "sharpening; first operation only",
                     &ImportOperation::make},
    OptionDefinition{"--matrix", ArgumentKind::Required, "m0,...,m19",
                     "apply a 4 x 5 colour matrix, row by row", &matrix},
    OptionDefinition{"--preset", ArgumentKind::Required, "NAME",
                     "a colour preset, by one of the preset names listed below", &preset},
    OptionDefinition{"--sepia", ArgumentKind::Required, "R[,W[,G]]",
                     "sepia with red offset R (whole), weight W (0.33) and green offset G (20)", &sepia},
    OptionDefinition{"--emboss", ArgumentKind::None, "", "relief filter", &emboss},
    OptionDefinition{"--auto-brightness", ArgumentKind::None, "", "levels stretch from the histogram",
                     &autoBrightness},
    OptionDefinition{"--auto-contrast", ArgumentKind::None, "", "R, G, B x 1.2", &autoContrast},
    OptionDefinition{"--invert", ArgumentKind::None, "", "negative", &invert},
    OptionDefinition{
        "--vignette", ArgumentKind::Optional, "[C0,C1,A0,A1,R0,R1]",
        "radial darkening; colours RRGGBB, alphas 0..1, ratios 0..255 (000000,000000,0,0.5,50,255)",
        &vignette},
    OptionDefinition{"--vintage", ArgumentKind::Optional, "[AGE,STRENGTH,GRAIN]",
                     "aged look, values 0..1 (0.5,0.5,0.75)", &vintage},
    OptionDefinition{"--blemish", ArgumentKind::Required, "X,Y,D",
                     "paint over the circle with top-left X,Y and diameter D; repeatable", &blemish},
    OptionDefinition{"--redeye", ArgumentKind::Required, "\"X,Y,D;X,Y,D;...\"",
                     "remove red eyes inside these circles", &redEye},
    OptionDefinition{"--rotate", ArgumentKind::Required, "Q",
                     "turn clockwise by Q quarter turns (anticlockwise when negative)", &rotate},
    OptionDefinition{"--flip", ArgumentKind::None, "", "turn upside down", &flip},
    OptionDefinition{"--mirror", ArgumentKind::None, "", "swap left and right", &mirror},
    OptionDefinition{"--crop", ArgumentKind::Required, "X,Y,W,H", "keep the rectangle W x H at X,Y", &crop},
    OptionDefinition{"--brightness-contrast", ArgumentKind::Required, "B,C",
                     "brightness -50..75 and contrast -1..1; '-' leaves one unset", &brightnessContrast},
    OptionDefinition{"--saturation-hue", ArgumentKind::Required, "S,H",
                     "saturation 0..2 and hue 0..360 degrees; '-' leaves one unset", &saturationHue},
    OptionDefinition{"--sharpness", ArgumentKind::Required, "S",
                     "blur below 50, sharpen above, 0..100, as shown at the bitmap's own size", &sharpness},
    OptionDefinition{"--channels", ArgumentKind::Required, "R,G,B",
                     "source masks (1 red, 2 green, 4 blue, 8 alpha) of the three outputs; alpha takes 15",
                     &channels},
    OptionDefinition{"--effect", ArgumentKind::Required, "LABEL",
                     "check one effect of the effects panel on top", &effect},
    OptionDefinition{"--effects", ArgumentKind::Required, "\"L1;L2;...\"",
                     "recompute with these effects of the effects panel on", &effects},
    OptionDefinition{"--resize", ArgumentKind::Required, "WxH", "bilinear resample to W x H", &resize},
    OptionDefinition{"--sharpen", ArgumentKind::Required, "STRENGTH",
                     "sharpening filter, 0 leaves the picture", &sharpen},
    OptionDefinition{"--box-blur", ArgumentKind::Required, "RX,RY,PASSES", "box blur on premultiplied values",
                     &boxBlur},
    OptionDefinition{"--recipe", ArgumentKind::Required, "FILE",
                     "replay an edit recipe (.json, or a PNG Lumeno saved) scaled to the current picture; "
                     "INPUT is read upright; may follow --import",
                     &RecipeOperation::make},
    OptionDefinition{"--recipe-looks-only", ArgumentKind::Required, "FILE",
                     "the same without its crops, turns and red-eye or blemish marks: a look for any photo",
                     &RecipeOperation::makeLooksOnly},
};

} // namespace

// The span and the pointers from find() refer to a constant with static lifetime, so callers may
// keep them.
std::span<const OptionDefinition> OperationTable::all() {
    return TABLE;
}

// Only the full name matches: "--rot" does not find --rotate. A null result is an ordinary answer,
// which the parser reports as an unknown option.
const OptionDefinition* OperationTable::find(std::string_view option) {
    for (const OptionDefinition& definition : TABLE)
        if (definition.option == option)
            return &definition;
    return nullptr;
}

} // namespace batch
