#include "batch/BatchRunner.h"

#include "batch/ImageFile.h"
#include "batch/RecipeFile.h"
#include "picture/recipe/Replay.h"
#include "picture/utils/ImageProcessing.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoFixtures.h"
#include "platform/services/photo/PhotoOrientation.h"
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/RecipeJson.h"
#include "support/PixelHelpers.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// --recipe and --recipe-looks-only run whole in the test's own process, against Replay::apply on
// the picture the application would have replayed on, at the scale it would have used.
namespace {

using batch::BatchRunner;
using batch::ImageFile;
using platform::services::RecipeJson;
using raster::BitmapPtr;
using recipe::Recipe;
using recipe::Scale;

struct Outcome {
    int status = -1;
    std::string err;
};

// Recorded on a 30 × 20 picture: every kind of length a replay scales (the crop's edges, a
// mark's centre and diameter, the vignette's radii, the sharpening strength), a crop and a mark
// that a look leaves out, and looks before and after them.
Recipe lookAndCrop() {
    Recipe recipe;
    recipe.import = {std::nullopt, 30, 20, 1, 2.0};
    recipe.steps = {
        recipe::ImportSharpeningStep{2.0},        recipe::BrightnessStep{0.7, 0.35},
        recipe::CropStep{{3, 2, 20, 14}, 30, 20}, recipe::RedEyeStep{{utils::CircleMark{4, 3, 6, 6}}},
        recipe::VignetteStep{0.2, 0.7, 0.8},
    };
    return recipe;
}

class RecipeOptionTest : public testing::Test {
protected:
    std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }

    Outcome run(const std::vector<std::string>& words) const {
        std::ostringstream out;
        std::ostringstream err;
        const int status = BatchRunner::run(words, out, err);
        EXPECT_EQ(out.str(), "");
        return {status, err.str()};
    }

    std::string writeFile(const char* name, const QByteArray& bytes) const {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    std::string writePng(const char* name, const raster::BitmapData& bitmap) const {
        ImageFile::write(bitmap, path(name));
        return path(name);
    }

    std::string writeJson(const char* name, const Recipe& recipe) const {
        return writeFile(name, RecipeJson::encode(recipe, RecipeJson::Form::Shareable));
    }

    // A picture the application saved, written as its save writes it: its pixels, and the
    // recipe in its text chunk.
    std::string writeSavedPng(const char* name, const QByteArray& recipeText) const {
        raster::BitmapData bitmap(8, 6);
        for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
            bitmap.pixels()[i] = 0xFF336699u;
        platform::services::PhotoWriter::Options options;
        options.texts.push_back({platform::services::RecipeJson::PNG_KEYWORD, recipeText});
        return writeFile(name, platform::services::PhotoWriter::encode(bitmap, options));
    }

    bool exists(const std::string& file) const { return QFile::exists(QString::fromStdString(file)); }

    QTemporaryDir folder_;
};

struct FormCase {
    const char* name;
    bool inPng;
    const char* option;
    bool looksOnly;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class RecipeForms : public RecipeOptionTest, public testing::WithParamInterface<FormCase> {};

// Twice the recorded size across, one and a half times down: each axis scales on its own.
TEST_P(RecipeForms, ReplaysTheRecipeScaledToThePicture) {
    const FormCase& c = GetParam();
    const Recipe recipe = lookAndCrop();
    const std::string input = writePng("in.png", *fixtures::noiseBitmap(60, 30, 4));
    const std::string file =
        c.inPng ? writeSavedPng("look.png", RecipeJson::encode(recipe, RecipeJson::Form::Shareable))
                : writeJson("look.json", recipe);
    const Outcome result = run({input, path("out.png"), c.option, file});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;
    EXPECT_EQ(result.err, "");

    const std::vector<recipe::Step> steps = c.looksOnly ? recipe::looksOnly(recipe.steps) : recipe.steps;
    const BitmapPtr expected = recipe::Replay::apply(steps, ImageFile::read(input), Scale{2, 1.5});
    const BitmapPtr output = ImageFile::read(path("out.png"));
    EXPECT_TRUE(fixtures::samePixels(*output, *expected));
    // The crop cuts the 20 × 14 window at its scaled place; a look keeps the whole picture.
    EXPECT_EQ(output->width(), c.looksOnly ? 60 : 40);
    EXPECT_EQ(output->height(), c.looksOnly ? 30 : 21);
}

INSTANTIATE_TEST_SUITE_P(Files, RecipeForms,
                         testing::Values(FormCase{"Json", false, "--recipe", false},
                                         FormCase{"SavedPng", true, "--recipe", false},
                                         FormCase{"JsonLooksOnly", false, "--recipe-looks-only", true},
                                         FormCase{"SavedPngLooksOnly", true, "--recipe-looks-only", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recipe's positions are the upright photo's: a photo stored sideways is stood up first,
// and its upright size, not its stored one, gives the scale.
TEST_F(RecipeOptionTest, StandsAPhotoUprightFromItsExifOrientationFirst) {
    const QImage stored = photo_fixtures::quarters(80, 40, 0xC03020, 0x30B040, 0x2040D0, 0xE0E0E0);
    const std::string input = writeFile("turned.jpg", photo_fixtures::jpegWithOrientation(stored, 6));
    Recipe recipe = lookAndCrop();
    recipe.import.width = 20;
    recipe.import.height = 40;
    recipe.steps[2] = recipe::CropStep{{2, 5, 14, 30}, 20, 40};
    const Outcome result = run({input, path("out.png"), "--recipe", writeJson("look.json", recipe)});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;

    const BitmapPtr upright = platform::services::PhotoOrientation::upright(ImageFile::read(input), 6);
    ASSERT_EQ(upright->width(), 40);
    const BitmapPtr expected = recipe::Replay::apply(recipe.steps, upright, Scale{2, 2});
    EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")), *expected));

    // Without a recipe the picture is read as stored, as it always was.
    ASSERT_EQ(run({input, path("plain.png"), "--invert"}).status, BatchRunner::OK);
    EXPECT_EQ(ImageFile::read(path("plain.png"))->width(), 80);
}

// The application's history starts from the unsharpened import and records the sharpening as
// the recipe's first step: replayed after --import, it must not sharpen twice.
TEST_F(RecipeOptionTest, AfterImportReplaysOnTheImportedPhotoAtItsSize) {
    const QImage stored = photo_fixtures::quarters(1600, 1200, 0xC03020, 0x30B040, 0x2040D0, 0xE0E0E0);
    const std::string input = writeFile("large.jpg", photo_fixtures::jpegWithOrientation(stored, 1));
    Recipe recipe = lookAndCrop();
    recipe.import = {std::nullopt, 400, 300, 1, 4.0};
    recipe.steps[0] = recipe::ImportSharpeningStep{4.0};
    recipe.steps[2] = recipe::CropStep{{30, 20, 300, 200}, 400, 300};
    const Outcome result =
        run({input, path("out.png"), "--import", "800x600", "--recipe", writeJson("look.json", recipe)});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;

    platform::services::DecodedPhoto decoded =
        platform::services::PhotoDecoder::decode(QString::fromStdString(input), 800, 600);
    const BitmapPtr imported = decoded.takeUpright();
    ASSERT_EQ(imported->height(), 640);
    const Scale scale{imported->width() / 400.0, imported->height() / 300.0};
    const BitmapPtr expected = recipe::Replay::apply(recipe.steps, imported, scale);
    EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")), *expected));
}

// The recipe is one operation among the others, in the order given.
TEST_F(RecipeOptionTest, RunsBetweenOtherOperationsInOrder) {
    const Recipe recipe = lookAndCrop();
    const std::string input = writePng("in.png", *fixtures::noiseBitmap(30, 60, 8));
    const Outcome result = run(
        {input, path("out.png"), "--rotate", "1", "--recipe", writeJson("look.json", recipe), "--invert"});
    ASSERT_EQ(result.status, BatchRunner::OK) << result.err;

    // Turned, the picture is 60 × 30: twice the recipe's size across, one and a half down.
    const BitmapPtr turned = utils::ImageProcessing::rotateBy90(1, *ImageFile::read(input));
    const BitmapPtr expected = recipe::Replay::apply(recipe.steps, turned, Scale{2, 1.5});
    utils::ImageProcessing::invert(*expected);
    EXPECT_TRUE(fixtures::samePixels(*ImageFile::read(path("out.png")), *expected));
}

struct DamagedCase {
    const char* name;
    QByteArray json;
    bool inPng;
    // The line after "lumeno-batch: --recipe: FILE: ".
    std::string message;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedRecipe : public RecipeOptionTest, public testing::WithParamInterface<DamagedCase> {};

// The recipe is decoded whole while the command line is read: before INPUT is looked for (here
// it does not exist) and before anything is written.
TEST_P(DamagedRecipe, EndsWithStatusTwoNamingThePlaceAndTheProblem) {
    const DamagedCase& c = GetParam();
    const std::string file = c.inPng ? writeSavedPng("look.png", c.json) : writeFile("look.json", c.json);
    const Outcome result = run({path("missing.jpg"), path("out.png"), "--recipe", file, "--invert"});
    EXPECT_EQ(result.status, BatchRunner::BAD_ARGUMENT);
    EXPECT_EQ(result.err, "lumeno-batch: --recipe: " + file + ": " + c.message + "\n");
    EXPECT_FALSE(exists(path("out.png")));
}

const QByteArray IMPORT = R"("import": {"width": 30, "height": 20, "orientation": 1, "originalScale": 2})";

INSTANTIATE_TEST_SUITE_P(
    Recipes, DamagedRecipe,
    testing::Values(DamagedCase{"CutShort", R"({"version": 1, "import": {"width": 30,)", false,
                                "not JSON: unterminated object at byte 38"},
                    DamagedCase{"LaterVersion", R"({"version": 2, )" + IMPORT + R"(, "steps": []})", false,
                                "version: version 2 is not supported; this program reads version 1"},
                    DamagedCase{"UnknownTool",
                                R"({"version": 1, )" + IMPORT + R"(, "steps": [{"tool": "sparkle"}]})", false,
                                R"(steps[0].tool: unknown tool id "sparkle")"},
                    DamagedCase{"DamagedInAPng",
                                R"({"version": 1, )" + IMPORT +
                                    R"(, "steps": [{"tool": "brightness", "brightness": 0.5}]})",
                                true, "steps[0].contrast: missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is not there, or that holds no recipe to read, is a file problem.
TEST_F(RecipeOptionTest, AnUnreadableRecipeFileEndsWithStatusThreeNamingIt) {
    const std::string input = writePng("in.png", *fixtures::noiseBitmap(6, 4, 1));
    const QByteArray plainPng = photo_fixtures::encode(photo_fixtures::flat(8, 6, 0x336699), "png");
    const struct {
        std::string file;
        std::string problem;
    } cases[] = {
        {path("missing.json"), "cannot read the recipe (No such file or directory)"},
        {folder_.path().toStdString(), "cannot read the recipe ("},
        {writeFile("plain.png", plainPng), "the PNG carries no Lumeno recipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const char* option : {"--recipe", "--recipe-looks-only"}) {
            const Outcome result = run({input, path("out.png"), option, c.file});
            EXPECT_EQ(result.status, BatchRunner::FILE_PROBLEM);
            EXPECT_EQ(result.err.rfind("lumeno-batch: " + c.file + ": " + c.problem, 0), 0u) << result.err;
            EXPECT_EQ(result.err.back(), '\n');
            EXPECT_FALSE(exists(path("out.png")));
        }
    }
}

} // namespace
