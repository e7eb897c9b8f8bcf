#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/ChannelsDialog.h"
#include "lumeno/dialogs/ColorDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/dialogs/SepiaDialog.h"
#include "lumeno/dialogs/SharpnessDialog.h"
#include "lumeno/dialogs/VignetteDialog.h"
#include "lumeno/dialogs/VintageDialog.h"
#include "lumeno/flows/ToolFlow.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "lumeno/view/CropLayer.h"
#include "picture/recipe/Replay.h"
#include "picture/recipe/ToolIds.h"
#include "platform/display/Clip.h"
#include "platform/display/ScrollPane.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QPainter>
#include <string>
#include <string_view>
#include <vector>

namespace flows {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::ToolFrame;
using lumeno::photos::PhotoImport;
using lumeno::view::CropLayer;
using platform::services::PhotoDecoder;
using recipe::ToolIds;

constexpr int PHOTO_WIDTH = 1600;
constexpr int PHOTO_HEIGHT = 1200;
// Where the red eyes are, as shares of the photo's width and height.
constexpr double EYES[][2] = {{0.30, 0.30}, {0.36, 0.30}, {0.62, 0.56}};

// A photo larger than the stage, so the import shrinks it and sharpens it 250 ms later: a sky
// over a field with hard-edged shapes for the filters to find, and red eyes for the red-eye tool.
QImage scene() {
    QImage image(PHOTO_WIDTH, PHOTO_HEIGHT, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, PHOTO_HEIGHT);
    sky.setColorAt(0, QColor(0x2E, 0x5C, 0x9A));
    sky.setColorAt(0.55, QColor(0xF2, 0xB8, 0x7A));
    sky.setColorAt(1, QColor(0x4E, 0x7A, 0x3A));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3B, 0x5E, 0x2B));
    painter.drawEllipse(QPointF(400, 1140), 720, 420);
    painter.setBrush(QColor(0xE8, 0xE0, 0xC8));
    painter.drawRect(1100, 300, 260, 380);
    painter.setBrush(QColor(0x40, 0x30, 0x28));
    for (int x = 1120; x < 1340; x += 40)
        painter.drawRect(x, 340, 16, 300);
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    for (const auto& eye : EYES)
        painter.drawEllipse(QPointF(eye[0] * PHOTO_WIDTH, eye[1] * PHOTO_HEIGHT), 16, 16);
    return image;
}

class RecipeReplay;

// One thing the user does, and how many entries it moves the history on. A tool ends with "apply"
// and adds an entry whose last recipe step comes from `tool`; whether its picture differs from the
// one before is `changes`.
struct Action {
    const char* name;
    void (*run)(RecipeReplay&);
    std::string_view tool = {};
    bool changes = true;
    int moves = 1;
};

struct Path {
    const char* name;
    std::vector<Action> actions;
};

void PrintTo(const Path& path, std::ostream* out) {
    *out << path.name;
}

// The real application with a photo opened from a file; the test keeps its own copy of the
// photo as the import decodes it, before the delayed sharpening, which every replay starts from.
class RecipeReplay : public ToolFlow, public testing::WithParamInterface<Path> {
public:
    RecipeReplay() {
        const QString file =
            writeFile(QStringLiteral("photo.jpg"), photo_fixtures::encode(scene(), "jpeg", 100));
        imported = PhotoDecoder::decode(file, h.stage->stageWidth(), h.stage->stageHeight()).takeUpright();
        open(file);
    }

    void tapEyes() {
        for (const auto& eye : EYES)
            tapPhoto(eye[0], eye[1]);
    }
    void tapEffect(lumeno::panels::EffectsPanel& panel, const std::string& label) {
        panel.scrollPane()->setScrollPosition({0, panel.row(label)->y()});
        h.tap(panel.row(label)->bounds(nullptr).center());
        h.clock.advanceTicks(1);
    }

    raster::BitmapPtr imported;
};

// The tools, each driven through a few of its settings.

void effects(RecipeReplay& t) {
    auto panel = t.fromBar<lumeno::panels::EffectsPanel>(ToolTypes::EFFECTS);
    ASSERT_TRUE(panel);
    // Unchecking the older of two recomputes from the photo; the path decides the pixels.
    for (const char* label : {"B & W", "Vignette", "B & W", "Red Pop", "Emboss", "Emboss"})
        t.tapEffect(*panel, label);
    t.apply(panel.get());
}

void crop(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::CropToolDialog>(ToolTypes::CROP);
    ASSERT_TRUE(dialog);
    t.uncoverCropBottom();
    const CropLayer& layer = *t.h.mainView().imageView()->cropLayer();
    t.dragBy(layer.handle(CropLayer::TopLeft), {43, 27});
    t.dragBy(layer.handle(CropLayer::BottomRight), {-61, -18});
    t.apply(dialog.get());
}

// Before the first tool of the run has slid in: the crop is dragged on the photo itself.
void cropAtOnce(RecipeReplay& t) {
    t.fromBar<lumeno::dialogs::CropToolDialog>(ToolTypes::CROP, 0);
    t.uncoverCropBottom();
    const CropLayer& layer = *t.h.mainView().imageView()->cropLayer();
    t.dragBy(layer.handle(CropLayer::TopRight), {-75, 31});
    t.applyByKey();
}

void rotation(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::RotationDialog>(ToolTypes::ROTATE);
    ASSERT_TRUE(dialog);
    // The flip before the turn is dropped by it; the mirror after it stays.
    t.tap(*dialog->flipButton());
    t.tap(*dialog->rotateRightButton());
    t.tap(*dialog->mirrorButton());
    t.apply(dialog.get());
}

void brightness(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->brightnessSlider(), 0.8);
    t.h.clock.advance(160);
    // Moved after the last preview: "apply" hands over the picture without it.
    t.slide(*dialog->contrastSlider(), 0.2);
    t.apply(dialog.get());
}

void color(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::ColorDialog>(ToolTypes::COLOR);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->saturationSlider(), 0.25);
    t.slide(*dialog->hueSlider(), 0.6);
    t.h.clock.advance(160);
    t.apply(dialog.get());
}

void redEye(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::RedEyeToolDialog>(ToolTypes::RED_EYE);
    ASSERT_TRUE(dialog);
    t.tap(*dialog->brush(5));
    t.tapEyes();
    t.tapPhoto(0.5, 0.5);
    // "<<" takes the last mark back.
    t.tap(*dialog->undoButton());
    t.apply(dialog.get());
}

void redEyeAtOnce(RecipeReplay& t) {
    t.fromBar<lumeno::dialogs::RedEyeToolDialog>(ToolTypes::RED_EYE, 0);
    t.tapEyes();
    t.applyByKey();
}

void blemish(RecipeReplay& t) {
    auto dialog = t.fromBar<lumeno::dialogs::BlemishToolDialog>(ToolTypes::BLEMISH);
    ASSERT_TRUE(dialog);
    // On the house's edges and windows, where a patch changes something; one overlaps another.
    t.tapPhoto(0.69, 0.25);
    t.tapPhoto(0.72, 0.4);
    t.tapPhoto(0.73, 0.41);
    t.apply(dialog.get());
}

void sharpen(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::SharpnessDialog>(ToolTypes::SHARPNESS_BLUR);
    ASSERT_TRUE(dialog);
    // No preview ran since: "apply" brings it up to the slider first.
    t.slide(*dialog->sharpnessSlider(), 0.85);
    t.apply(dialog.get());
}

void blur(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::SharpnessDialog>(ToolTypes::SHARPNESS_BLUR);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->sharpnessSlider(), 0.1);
    t.h.clock.advance(1100);
    t.slide(*dialog->sharpnessSlider(), 0.3);
    t.apply(dialog.get());
}

void vintage(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::VintageDialog>(ToolTypes::VINTAGE);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->ageSlider(), 0.7);
    t.slide(*dialog->grainSlider(), 0.2);
    t.h.clock.advance(160);
    t.apply(dialog.get());
}

void vignette(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::VignetteDialog>(ToolTypes::ADV_VIGNETTE);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->innerSlider(), 0.1);
    t.slide(*dialog->outerSlider(), 0.4);
    t.slide(*dialog->strengthSlider(), 0.9);
    t.h.clock.advance(160);
    t.apply(dialog.get());
}

// Applied before the first preview tick: the photo goes on untoned.
void vignetteAtOnce(RecipeReplay& t) {
    t.fromDropdown<lumeno::dialogs::VignetteDialog>(ToolTypes::ADV_VIGNETTE, 0);
    t.applyByKey();
}

void sepia(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::SepiaDialog>(ToolTypes::ADV_SEPIA);
    ASSERT_TRUE(dialog);
    t.slide(*dialog->colorSlider(), 0.8);
    t.slide(*dialog->offsetSlider(), 0.3);
    t.h.clock.advance(160);
    t.apply(dialog.get());
}

void sepiaAtOnce(RecipeReplay& t) {
    t.fromDropdown<lumeno::dialogs::SepiaDialog>(ToolTypes::ADV_SEPIA, 0);
    t.applyByKey();
}

void channels(RecipeReplay& t) {
    auto dialog = t.fromDropdown<lumeno::dialogs::ChannelsDialog>(ToolTypes::CHANNELS);
    ASSERT_TRUE(dialog);
    for (int toggle : {1, 0, 6, 11})
        t.tap(*dialog->toggle(toggle));
    t.apply(dialog.get());
}

void sharpening(RecipeReplay& t) {
    t.h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
}

void undo(RecipeReplay& t) {
    t.tap(*t.h.mainView().saveMenu()->undoButton());
}

void redo(RecipeReplay& t) {
    t.tap(*t.h.mainView().saveMenu()->redoButton());
}

const Action EFFECTS{"effects", effects, ToolIds::EFFECTS};
const Action CROP{"crop", crop, ToolIds::CROP};
const Action CROP_AT_ONCE{"crop at once", cropAtOnce, ToolIds::CROP};
const Action ROTATION{"rotation", rotation, ToolIds::ROTATE};
const Action BRIGHTNESS{"brightness", brightness, ToolIds::BRIGHTNESS};
const Action COLOR{"color", color, ToolIds::COLOR};
const Action RED_EYE{"red eye", redEye, ToolIds::RED_EYE};
const Action RED_EYE_AT_ONCE{"red eye at once", redEyeAtOnce, ToolIds::RED_EYE};
const Action BLEMISH{"blemish", blemish, ToolIds::BLEMISH};
const Action SHARPEN{"sharpen", sharpen, ToolIds::SHARPNESS_BLUR};
const Action BLUR{"blur", blur, ToolIds::SHARPNESS_BLUR};
const Action VINTAGE{"vintage", vintage, ToolIds::VINTAGE};
const Action VIGNETTE{"vignette", vignette, ToolIds::ADV_VIGNETTE};
// Untouched, recorded as the recipe's plain "nothing changed".
const Action VIGNETTE_AT_ONCE{"vignette before its first tick", vignetteAtOnce, ToolIds::BRIGHTNESS, false};
const Action SEPIA{"sepia", sepia, ToolIds::ADV_SEPIA};
const Action SEPIA_AT_ONCE{"sepia before its first tick", sepiaAtOnce, ToolIds::BRIGHTNESS, false};
const Action CHANNELS{"channels", channels, ToolIds::CHANNELS};
const Action SHARPENING{.name = "the import's sharpening", .run = sharpening, .moves = 0};
const Action UNDO{.name = "undo", .run = undo, .moves = -1};
const Action REDO{.name = "redo", .run = redo};

TEST_P(RecipeReplay, EveryEntryReachedIsItsRecipeReplayedOnTheImportAtScaleOne) {
    const lumeno::model::MainModel& model = h.model();
    ASSERT_TRUE(imported);
    ASSERT_EQ(model.bitmapHistory().size(), 1u);
    std::vector<std::string> done{"the import"};
    auto expectReplayed = [&] {
        std::string path;
        for (const std::string& name : done)
            path += name + " / ";
        const std::optional<recipe::Recipe>& recipe = model.currentRecipe();
        ASSERT_TRUE(recipe) << path;
        const raster::BitmapPtr replayed =
            recipe::Replay::apply(recipe->steps, imported, recipe::Scale{1, 1});
        EXPECT_TRUE(samePixels(*replayed, *model.currentBitmap()))
            << path << "entry " << model.historyIndex() << " of " << recipe->steps.size() << " steps";
    };
    expectReplayed();

    for (const Action& action : GetParam().actions) {
        const std::int32_t before = model.historyIndex();
        const raster::BitmapPtr previous = model.currentBitmap();
        action.run(*this);
        done.emplace_back(action.name);
        ASSERT_EQ(model.historyIndex(), before + action.moves) << action.name;
        if (!action.tool.empty()) {
            EXPECT_FALSE(model.redoEnabled()) << action.name << " dropped the redo tail";
            ASSERT_TRUE(model.currentRecipe()) << action.name;
            EXPECT_EQ(recipe::toolId(model.currentRecipe()->steps.back()), action.tool) << action.name;
            EXPECT_EQ(!samePixels(*previous, *model.currentBitmap()), action.changes) << action.name;
        }
        expectReplayed();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RecipeReplay,
    testing::Values(Path{"Effects", {SHARPENING, EFFECTS}}, Path{"Crop", {SHARPENING, CROP}},
                    Path{"Rotation", {SHARPENING, ROTATION}}, Path{"Brightness", {SHARPENING, BRIGHTNESS}},
                    Path{"Color", {SHARPENING, COLOR}}, Path{"RedEye", {SHARPENING, RED_EYE}},
                    Path{"Blemish", {SHARPENING, BLEMISH}}, Path{"Sharpen", {SHARPENING, SHARPEN}},
                    Path{"Blur", {SHARPENING, BLUR}}, Path{"Vintage", {SHARPENING, VINTAGE}},
                    Path{"Vignette", {SHARPENING, VIGNETTE}}, Path{"Sepia", {SHARPENING, SEPIA}},
                    Path{"Channels", {SHARPENING, CHANNELS}},
                    Path{"ToneDialogsAppliedBeforeTheirFirstTick",
                         {SHARPENING, VIGNETTE_AT_ONCE, SEPIA_AT_ONCE}},
                    // The red-eye step goes on the unsharpened photo; undo then finds the first entry
                    // sharpened in place, and redo the red-eye entry as it was.
                    Path{"AStepBeforeTheSharpeningAndStepsAfterIt",
                         {RED_EYE_AT_ONCE, SHARPENING, BRIGHTNESS, UNDO, UNDO, REDO, REDO, BLEMISH, VINTAGE}},
                    Path{"UndoThenANewStepDropsTheRedoTail",
                         {SHARPENING, EFFECTS, COLOR, UNDO, SEPIA, UNDO, UNDO, REDO, REDO, CHANNELS}},
                    Path{"UndoPastACrop",
                         {CROP_AT_ONCE, SHARPENING, RED_EYE, ROTATION, UNDO, UNDO, UNDO, BLUR, CROP, VIGNETTE,
                          UNDO, REDO}},
                    Path{"EveryToolInARowThenBackAndForth",
                         {SHARPENING, RED_EYE, BLEMISH,  BRIGHTNESS, COLOR, EFFECTS, SHARPEN, VINTAGE,
                          VIGNETTE,   SEPIA,   CHANNELS, ROTATION,   CROP,  UNDO,    UNDO,    UNDO,
                          UNDO,       UNDO,    UNDO,     REDO,       REDO,  REDO}}),
    [](const testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

class ToolAcrossTheSharpening : public ToolFlow {};

// The tool previewed on the photo from before the sharpening, which no recipe of the sharpened
// entry can say: the picture goes to the history as it was shown, without a recipe from there on.
TEST_F(ToolAcrossTheSharpening, HandsItsPictureOverWithoutARecipe) {
    open(writeFile(QStringLiteral("photo.jpg"), photo_fixtures::encode(scene(), "jpeg", 100)));
    // Opened at once, it is still sliding in when the sharpening runs.
    auto dialog = fromBar<lumeno::dialogs::BrightnessDialog>(ToolTypes::BRIGHTNESS);
    ASSERT_TRUE(dialog);
    slide(*dialog->brightnessSlider(), 0.9);
    h.clock.advance(160);
    const raster::BitmapPtr preview = dialog->workingData();
    tap(*dialog->buttonContainer()->button(ToolFrame::APPLY));

    ASSERT_EQ(h.model().historyIndex(), 1);
    EXPECT_EQ(h.model().currentBitmap(), preview);
    EXPECT_FALSE(h.model().currentRecipe());
    h.model().previousBitmap();
    EXPECT_TRUE(h.model().currentRecipe()) << "the sharpened first entry keeps its own";
}

} // namespace
} // namespace flows
