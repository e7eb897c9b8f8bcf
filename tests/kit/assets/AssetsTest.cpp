/*
 * Checks the real art files against what the views rely on, through the Assets functions that
 * build display objects from them. A table lists symbols with the parts and kinds expected in
 * them, and one test walks it; others look closer at single symbols such as the channel grid, the
 * brushes and the click ring. Two tests go over the art folder itself, so a newly added file is
 * covered without a change here. The rest fix the behaviour of Assets: separate instances for each
 * call, and null for unknown names. Renaming or removing a part in the art shows up here first as
 * a null part.
 */
#include "kit/assets/Assets.h"
#include "kit/assets/ArtGraphic.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace assets {
namespace {

using platform::display::Clip;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::StateButton;
using platform::display::TextField;

// Stands for a display class as a plain value, so that a table row can name the type it expects.
enum class Kind { Graphic, TextField, StateButton, Clip, Container };

// Tests by dynamic_cast, so an object of a derived class also passes as its base. A match means
// the object can be used as that kind, not that it is exactly that class.
bool isKind(const DisplayObject& object, Kind kind) {
    switch (kind) {
    case Kind::Graphic:
        return dynamic_cast<const ArtGraphic*>(&object) != nullptr;
    case Kind::TextField:
        return dynamic_cast<const TextField*>(&object) != nullptr;
    case Kind::StateButton:
        return dynamic_cast<const StateButton*>(&object) != nullptr;
    case Kind::Clip:
        return dynamic_cast<const Clip*>(&object) != nullptr;
    case Kind::Container:
        return dynamic_cast<const Container*>(&object) != nullptr;
    }
    // Reached only by a value outside the enumerators; every listed kind returns from the switch.
    return false;
}

// One expected part of one symbol. Rows that leave out frames get 0, which turns the frame check
// off, so a Clip without a number may have any count of frames.
struct PartCase {
    const char* symbol;
    const char* part;
    Kind kind;
    // Clips: how many frames at least.
    int frames = 0;
};

// The parts views take out of the art, as they expect to find them.
const PartCase PART_CASES[] = {
    {"ToolDialogAssets", "bg", Kind::Graphic},
    {"ToolDialogAssets", "titleText", Kind::TextField},
    {"ToolDialogAssets", "messageText", Kind::TextField},
    {"ToolDialogAssets", "moveIcon", Kind::Clip, 2},
    {"ToolDialogAssets", "icon", Kind::Graphic},
    {"SidePanelAssets", "bg", Kind::Graphic},
    {"SidePanelAssets", "titleText", Kind::TextField},
    {"LabelButtonAssets", "button", Kind::StateButton},
    {"LabelButtonAssets", "titleText", Kind::TextField},
    {"SliderAssets", "bg", Kind::StateButton},
    {"SliderAssets", "bar", Kind::Graphic},
    {"SliderAssets", "titleText", Kind::TextField},
    {"SliderAssets", "titleText2", Kind::TextField},
    {"CheckboxAssets", "toggle", Kind::Clip, 2},
    {"CheckboxAssets", "labelText", Kind::TextField},
    {"RotateDialogAssets", "rotateLeftButton", Kind::StateButton},
    {"RotateDialogAssets", "rotateRightButton", Kind::StateButton},
    {"RotateDialogAssets", "flipButton", Kind::StateButton},
    {"RotateDialogAssets", "mirrorButton", Kind::StateButton},
    {"ToolsMenuAssets", "bg", Kind::Graphic},
    {"ToolsMenuAssets", "effectsButton", Kind::Clip},
    {"ToolsMenuAssets", "advEffectsButton", Kind::Clip},
    {"ToolsMenuAssets", "cropButton", Kind::Clip},
    {"ToolsMenuAssets", "rotateButton", Kind::Clip},
    {"ToolsMenuAssets", "brightnessButton", Kind::Clip},
    {"ToolsMenuAssets", "colorButton", Kind::Clip},
    {"ToolsMenuAssets", "redEyeButton", Kind::Clip},
    {"ToolsMenuAssets", "blemishButton", Kind::Clip},
    {"BottomMenuAssets", "bg", Kind::Graphic},
    {"BottomMenuAssets", "photoButton", Kind::Clip},
    {"BottomMenuAssets", "openButton", Kind::Clip},
    {"BottomMenuAssets", "saveButton", Kind::Clip},
    {"BottomMenuAssets", "undoButton", Kind::Clip},
    {"BottomMenuAssets", "redoButton", Kind::Clip},
    {"SimpleDialogAssets", "bg", Kind::Graphic},
    {"SimpleDialogAssets", "message", Kind::TextField},
    {"SaveDialogAssets", "bg", Kind::Graphic},
    {"SaveDialogAssets", "title", Kind::TextField},
    {"SaveDialogAssets", "message", Kind::TextField},
    {"SaveDialogAssets", "resizeControl", Kind::Container},
    {"SaveDialogAssets", "lockButton", Kind::StateButton},
    {"SaveDialogAssets", "lockIcon", Kind::Clip, 2},
    {"SaveDialogAssets", "widthText", Kind::TextField},
    {"SaveDialogAssets", "heightText", Kind::TextField},
    {"SaveDialogAssets", "formatControl", Kind::Container},
    {"SaveDialogAssets", "formatMark", Kind::Clip, 2},
    {"SaveDialogAssets", "pngButton", Kind::StateButton},
    {"SaveDialogAssets", "jpegButton", Kind::StateButton},
};

// Covers only the rows of the table: a view that starts to use another part needs a row of its own
// here.
TEST(Assets, EverySymbolHasThePartsViewsTakeFromIt) {
    for (const PartCase& c : PART_CASES) {
        // Built anew for each row, so no row depends on what an earlier one did to the symbol.
        const auto instance = Assets::create(c.symbol);
        ASSERT_NE(instance, nullptr) << c.symbol;
        const auto part = Assets::part(*instance, c.part);
        ASSERT_NE(part, nullptr) << c.symbol << " " << c.part;
        EXPECT_TRUE(isKind(*part, c.kind)) << c.symbol << " " << c.part;
        if (c.frames > 0) {
            // The cast relies on the table: the rows that give a frame count all have Kind::Clip.
            EXPECT_GE(std::dynamic_pointer_cast<Clip>(part)->totalFrames(), c.frames)
                << c.symbol << " " << c.part;
        }
        // A part can have the right name and type and still hold no drawing, which a width of 0
        // gives away.
        EXPECT_GT(part->width(), 0) << c.symbol << " " << c.part;
    }
}

// A text the SVG renderer draws as part of a picture shrinks with its view, where a text field
// keeps a readable size: every text of the art is a part of its own.
TEST(Assets, EveryTextOfTheArtIsATextField) {
    // Parses the files as plain XML instead of asking Assets for objects, because a text without
    // an id has no name by which it could be asked for.
    const QDir folder(Assets::folder());
    const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
    // Without files the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile svg(folder.filePath(file));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << file.toStdString();
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&svg)) << file.toStdString();
        // Finds text elements at any depth, so those nested in groups, buttons and frames are
        // checked too.
        const QDomNodeList texts = document.elementsByTagName(QStringLiteral("text"));
        for (int i = 0; i < texts.size(); ++i) {
            const QDomElement text = texts.at(i).toElement();
            // Expected, not asserted, so that one run reports every text without an id, with its
            // wording to find it by.
            EXPECT_TRUE(text.hasAttribute(QStringLiteral("id")))
                << file.toStdString() << ": \"" << text.text().toStdString() << "\" has no id";
        }
    }
}

// Measures the whole instance, not a part of it: an instance with no width or height would show
// nothing where it is placed.
TEST(Assets, SymbolsShownWholeHaveTheirOwnShape) {
    for (const char* name :
         {"ColorChannelAssets", "RotateDialogAssets", "ReviewDialogAssets", "WelcomeTextAssets",
          "DropdownPanelBGAssets", "ClickAnimationAssets", "BlemishBrushAssets"}) {
        const auto instance = Assets::create(name);
        ASSERT_NE(instance, nullptr) << name;
        EXPECT_GT(instance->width(), 0) << name;
        EXPECT_GT(instance->height(), 0) << name;
    }
    // The type of the instance follows the root of the art, so a symbol is not always a Container.
    // Code that stretches the panel background or steps through the welcome text depends on these
    // two types.
    EXPECT_NE(std::dynamic_pointer_cast<ArtGraphic>(Assets::create("DropdownPanelBGAssets")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Clip>(Assets::create("WelcomeTextAssets")), nullptr);
}

// The toggles are found by number, toggle0 to toggle11, so the numbering in the art is part of
// what is checked.
TEST(Assets, ColorChannelGridHasTwelveTwoFrameToggles) {
    const auto grid = Assets::create("ColorChannelAssets");
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 12; ++i) {
        const auto toggle = Assets::part<Clip>(*grid, "toggle" + std::to_string(i));
        ASSERT_NE(toggle, nullptr) << i;
        EXPECT_EQ(toggle->totalFrames(), 2) << i;
        // Frames count from 1, and a new toggle stands on its first.
        EXPECT_EQ(toggle->currentFrame(), 1) << i;
    }
    // Toggles 0–3 are the red output's row, from the red, green, blue and alpha sources.
    const auto first = Assets::part(*grid, "toggle0");
    // Toggle 3 shares a line with toggle 0 and lies to its right, while toggle 4 lies lower: a row
    // ends after four toggles.
    const auto fourth = Assets::part(*grid, "toggle3");
    const auto fifth = Assets::part(*grid, "toggle4");
    EXPECT_EQ(first->y(), fourth->y());
    EXPECT_LT(first->x(), fourth->x());
    EXPECT_GT(fifth->y(), first->y());
}

TEST(Assets, BrushIconsGrowInWidthFromFirstToLast) {
    const auto brushes = Assets::create("BlemishBrushAssets");
    ASSERT_NE(brushes, nullptr);
    // Starting from 0 makes the first brush wider than 4 units as well. Each one must exceed the
    // one before by more than 4, so the sixth is wider than 24.
    double previous = 0;
    for (int i = 0; i < 6; ++i) {
        const auto brush = Assets::part<ArtGraphic>(*brushes, "brush" + std::to_string(i));
        ASSERT_NE(brush, nullptr) << i;
        EXPECT_GT(brush->width(), previous + 4) << i;
        previous = brush->width();
    }
}

TEST(Assets, ClickAnimationRunsPastFrameFourteenAroundItsOrigin) {
    const auto animation = std::dynamic_pointer_cast<Clip>(Assets::create("ClickAnimationAssets"));
    ASSERT_NE(animation, nullptr);
    // Frame 14 must not be the last one, so at least 15 are needed.
    EXPECT_GE(animation->totalFrames(), 15);
    EXPECT_EQ(animation->currentFrame(), 1);
    // A new clip stands still on its first frame; whoever shows it has to start it.
    EXPECT_FALSE(animation->isPlaying());
    // Placed at the pointer, the ring must be centred there.
    const QRectF ring = animation->bounds(animation.get());
    // The bounds are taken in the clip's own coordinates, where its origin is (0, 0). A centre off
    // by more than half a unit would show the ring beside the point where it is placed.
    EXPECT_NEAR(ring.center().x(), 0, 0.5);
    EXPECT_NEAR(ring.center().y(), 0, 0.5);
}

// Follows text settings from the art to the finished TextField: font, alignment, colour, editing,
// wrapping and the initial wording. The three symbols are used because each shows a different
// side: a centred label, number inputs and a wrapped message.
TEST(Assets, TextFieldsTakeTheArtsStyle) {
    const auto button = Assets::create("LabelButtonAssets");
    ASSERT_NE(button, nullptr);
    const auto label = Assets::part<TextField>(*button, "titleText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontFamily(), "DejaVu Sans");
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(label->textColor(), 0xFFFFFFu);
    EXPECT_FALSE(label->isEditable());
    // The label spans the face, so centring it centres the text on the button.
    const auto face = Assets::part(*button, "button");
    EXPECT_NEAR(label->x(), face->x(), 1e-9);
    EXPECT_NEAR(label->width(), face->width(), 1e-9);

    const auto save = Assets::create("SaveDialogAssets");
    ASSERT_NE(save, nullptr);
    // Only these two fields take typing; the button label above must not.
    for (const char* name : {"widthText", "heightText"})
        EXPECT_TRUE(Assets::part<TextField>(*save, name)->isEditable()) << name;
    EXPECT_FALSE(Assets::part<TextField>(*save, "title")->text().isEmpty());

    const auto dialog = Assets::create("ToolDialogAssets");
    const auto message = Assets::part<TextField>(*dialog, "messageText");
    EXPECT_TRUE(message->text().contains("Apply"));
    EXPECT_TRUE(message->wordWrap());
    // The text is replaceable at run time.
    message->setText("Another line");
    // The wording in the art is only a starting value; the field must give back what was set last.
    EXPECT_EQ(message->text(), "Another line");
}

// Views change the objects they get, so two instances of a symbol must share no parts. Comparing
// the pointers of the titles shows that they are separate, and changing one text shows that
// nothing behind them is shared either.
TEST(Assets, EveryUseBuildsANewInstance) {
    const auto first = Assets::create("ToolDialogAssets");
    const auto second = Assets::create("ToolDialogAssets");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    const auto firstTitle = Assets::part<TextField>(*first, "titleText");
    const auto secondTitle = Assets::part<TextField>(*second, "titleText");
    EXPECT_NE(firstTitle, secondTitle);
    firstTitle->setText("Changed");
    EXPECT_NE(secondTitle->text(), "Changed");
    EXPECT_NE(Assets::create("ToolDialogAssets")->name(), "");

    const auto part = Assets::createPart("ToolDialogAssets", "moveIcon");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name(), "moveIcon");
    // A part made by itself has no parent, so it can be added to any container without first being
    // taken out of another. It still keeps its name from the art.
    EXPECT_EQ(part->parent(), nullptr);
}

// An unknown name gives null and not an error, so callers can test for it. A name with a path in
// it is refused even though it ends in a known symbol.
TEST(Assets, UnknownSymbolsAndPartsGiveNothing) {
    EXPECT_EQ(Assets::create("NoSuchAssets"), nullptr);
    EXPECT_EQ(Assets::create(""), nullptr);
    EXPECT_EQ(Assets::create("../art/ToolDialogAssets"), nullptr);
    EXPECT_FALSE(Assets::contains("NoSuchAssets"));
    EXPECT_EQ(Assets::createPart("ToolDialogAssets", "noSuchPart"), nullptr);
    EXPECT_EQ(Assets::createPart("NoSuchAssets", "bg"), nullptr);
    const auto dialog = Assets::create("ToolDialogAssets");
    EXPECT_EQ(Assets::part(*dialog, "noSuchPart"), nullptr);
    // The part exists but is a graphic: asking for it as another type also gives null, the same
    // answer as for a missing part.
    EXPECT_EQ(Assets::part<StateButton>(*dialog, "bg"), nullptr);
}

// The lower bound catches a wrong or half-filled folder, which the loop alone would let pass.
// Cutting four characters removes ".svg" and leaves the symbol name.
TEST(Assets, EveryArtFileReads) {
    const QStringList files = QDir(Assets::folder()).entryList({"*.svg"}, QDir::Files);
    EXPECT_GE(files.size(), 16);
    for (const QString& file : files)
        EXPECT_NE(Assets::create(file.chopped(4).toStdString()), nullptr) << file.toStdString();
}

} // namespace
} // namespace assets
