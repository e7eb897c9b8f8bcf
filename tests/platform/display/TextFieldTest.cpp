#include "StageFixture.h"

#include "platform/display/Container.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/FocusEvent.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace platform::display {
namespace {

using events::FocusEvent;
using events::KeyboardEvent;

// An editable field that, like a size field, lets only Backspace and main-row digits through.
class TextFieldTest : public StageFixture {
protected:
    TextFieldTest() {
        field->setName("field");
        field->setEditable(true);
        field->setText("12");
        field->setKeyFilter([](const KeyboardEvent& key) {
            if (key.key() == Qt::Key_Backspace)
                return true;
            return key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9 && !key.fromKeypad();
        });
        stage->addChild(box("elsewhere", 200, 200, 50, 50));
        stage->addChild(field);
        for (const char* type : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT, events::DisplayEvents::CHANGE})
            field->addEventListener(type, [this, type](events::Event&) { heard.push_back(type); });
    }

    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    std::vector<std::string> heard;
};

TEST_F(TextFieldTest, PressGivesFocusAndTypingEditsThroughTheFilter) {
    tap({5, 5});
    EXPECT_EQ(stage->focus(), field.get());
    stage->pressKey(Qt::Key_3, "3");
    stage->pressKey(Qt::Key_A, "a");
    stage->pressKey(Qt::Key_4, "4", Qt::KeypadModifier);
    stage->pressKey(Qt::Key_Backspace);
    stage->pressKey(Qt::Key_7, "7");
    EXPECT_EQ(field->text(), "127");
    EXPECT_EQ(heard, (std::vector<std::string>{"focusIn", "change", "change", "change"}));
}

TEST_F(TextFieldTest, PressElsewhereTakesTheFocusAwayWithFocusOut) {
    tap({5, 5});
    heard.clear();
    tap({210, 210});
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"focusOut"}));
    stage->pressKey(Qt::Key_5, "5"); // no focus: goes to the stage, not into the field
    EXPECT_EQ(field->text(), "12");
}

TEST_F(TextFieldTest, EditingKeysWorkAtTheCaret) {
    field->setKeyFilter(nullptr);
    tap({5, 5});
    const struct {
        int key;
        const char* text;
        const char* expected;
    } steps[] = {
        {Qt::Key_Home, "", "12"},    {Qt::Key_9, "9", "912"},    {Qt::Key_Right, "", "912"},
        {Qt::Key_Delete, "", "91"},  {Qt::Key_Delete, "", "91"}, {Qt::Key_Left, "", "91"},
        {Qt::Key_Left, "", "91"},    {Qt::Key_Left, "", "91"},   {Qt::Key_Backspace, "", "91"},
        {Qt::Key_Delete, "", "1"},   {Qt::Key_End, "", "1"},     {Qt::Key_Backspace, "", ""},
        {Qt::Key_Backspace, "", ""}, {Qt::Key_Right, "", ""},    {Qt::Key_4, "4", "4"},
    };
    for (const auto& step : steps) {
        stage->pressKey(step.key, QString::fromLatin1(step.text));
        EXPECT_EQ(field->text(), step.expected) << "after key " << step.key;
    }
    // Only edits are changes; the caret's moves are not.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "change"), 5);
    field->setText("56");
    stage->pressKey(Qt::Key_7, "7");
    EXPECT_EQ(field->text(), "567"); // a new text puts the caret at its end
}

TEST_F(TextFieldTest, StaticFieldNeverTakesFocus) {
    field->setEditable(false);
    tap({5, 5});
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST(TextFieldSizeTest, AutoSizeGrowsFromTheLeftAndWidthSetsTheBox) {
    TextField field("Hello");
    const double shortWidth = field.width();
    field.setText("Hello, wider world");
    EXPECT_GT(field.width(), shortWidth);
    EXPECT_DOUBLE_EQ(field.width(), std::ceil(field.textWidth()) + 2 * TextField::GUTTER);
    field.setText("two\nlines");
    EXPECT_GT(field.height(), field.font().pixelSize() * 2);

    field.setAutoSize(false);
    field.setWidth(300);
    EXPECT_DOUBLE_EQ(field.width(), 300);
    EXPECT_DOUBLE_EQ(field.scaleX(), 1); // the box, not a scale
}

// A field drawn smaller than 11 stage pixels takes a font large enough in its own units; the
// scale it meets may come from any ancestor, set before or after it joined them, or from a
// state button that draws it.
struct ScreenScaleCase {
    const char* what;
    double fontSize;
    double viewScale;
    int pixelSize;
};

class TextFieldScreenScaleTest : public testing::TestWithParam<ScreenScaleCase> {};

TEST_P(TextFieldScreenScaleTest, TheFontIsNeverUnderElevenStagePixels) {
    const ScreenScaleCase& c = GetParam();
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    auto field = std::make_shared<TextField>("Brightness");
    field->setFontSize(c.fontSize);
    inner->addChild(field);
    outer->addChild(inner);
    // Half of the scale comes before the field is reached, half after.
    inner->setScale(std::sqrt(c.viewScale));
    outer->setScale(std::sqrt(c.viewScale));
    EXPECT_EQ(field->pixelSize(), c.pixelSize);
    EXPECT_EQ(field->font().pixelSize(), c.pixelSize);
    if (c.pixelSize > c.fontSize) {
        EXPECT_GE(field->pixelSize() * c.viewScale, TextField::MINIMUM_SCREEN_PIXELS - 1e-9);
    }
    // Its auto-sized box holds the larger text.
    EXPECT_DOUBLE_EQ(field->height(), std::ceil(field->textHeight()) + 2 * TextField::GUTTER);

    auto button = std::make_shared<StateButton>();
    auto label = std::make_shared<TextField>("Turn left");
    label->setFontSize(c.fontSize);
    button->setUpState(label);
    inner->addChild(button);
    EXPECT_EQ(label->pixelSize(), c.pixelSize);

    // Taken out of the small view, it is its own size again, at least 11 pixels.
    inner->removeChild(*field);
    auto plain = std::make_shared<Container>();
    plain->addChild(field);
    EXPECT_EQ(field->pixelSize(), std::max(11, static_cast<int>(c.fontSize)));
}

INSTANTIATE_TEST_SUITE_P(Scales, TextFieldScreenScaleTest,
                         testing::Values(ScreenScaleCase{"full size", 11, 1, 11},
                                         ScreenScaleCase{"large enough already", 18, 0.69, 18},
                                         ScreenScaleCase{"a caption on a phone", 11, 0.69, 16},
                                         ScreenScaleCase{"a whole size exactly", 11, 0.55, 20},
                                         ScreenScaleCase{"on a dense screen", 10, 2, 10},
                                         ScreenScaleCase{"a miniature is left alone", 11, 0.05, 11}),
                         [](const testing::TestParamInfo<ScreenScaleCase>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A box of set size keeps its text where the art put it: centred text grows both ways about its
// centre, right-aligned text to the left, every box downwards; the field says it grew.
TEST(TextFieldSizeTest, ABoxOfSetSizeGrowsAroundItsTextByItsAlignment) {
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        auto view = std::make_shared<Container>();
        auto field = std::make_shared<TextField>("Brightness");
        field->setFontSize(11);
        field->setAlignment(alignment);
        field->setAutoSize(false);
        field->setWidth(76);
        field->setHeight(17);
        int resized = 0;
        field->addEventListener(events::DisplayEvents::TEXT_RESIZE, [&](events::Event&) { ++resized; });
        view->addChild(field);
        EXPECT_EQ(resized, 0);
        view->setScale(0.6);
        EXPECT_EQ(resized, 1);
        const QRectF box = field->contentBounds();
        EXPECT_GE(box.width(), std::ceil(field->textWidth()) + 2 * TextField::GUTTER);
        EXPECT_GE(box.height(), std::ceil(field->textHeight()) + 2 * TextField::GUTTER);
        EXPECT_GT(box.width(), 76);
        EXPECT_DOUBLE_EQ(field->width(), box.width());
        const double expectedLeft = alignment == Qt::AlignLeft    ? 0
                                    : alignment == Qt::AlignRight ? 76 - box.width()
                                                                  : (76 - box.width()) / 2;
        EXPECT_DOUBLE_EQ(box.left(), expectedLeft) << alignment;
        EXPECT_DOUBLE_EQ(box.top(), 0);
    }
}

// The size a field reports is measured once per change, not at each question: every change that
// moves the text must measure it again. Each case changes one thing on a wrapped field of set
// size and checks the field's measure against Qt's layout of the text as it now stands.
TEST(TextFieldSizeTest, EveryChangeThatMovesTheTextMeasuresItAgain) {
    const struct {
        const char* what;
        std::function<void(TextField&)> change;
    } changes[] = {
        {"text", [](TextField& f) { f.setText("A much longer caption that wraps onto more lines"); }},
        {"font size", [](TextField& f) { f.setFontSize(23); }},
        {"bold", [](TextField& f) { f.setBold(true); }},
        {"family", [](TextField& f) { f.setFontFamily(QStringLiteral("DejaVu Serif")); }},
        {"wrap width", [](TextField& f) { f.setWidth(70); }},
        {"no wrap", [](TextField& f) { f.setWordWrap(false); }},
        {"screen scale", [](TextField& f) { f.screenScaleChanged(0.4); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        TextField field("Brightness and contrast");
        field.setAutoSize(false);
        field.setWordWrap(true);
        field.setWidth(110);
        const double widthBefore = field.textWidth();
        const double heightBefore = field.textHeight();
        c.change(field);
        const double wrapWidth = field.wordWrap() ? field.width() - 2 * TextField::GUTTER : 1e6;
        const int flags = Qt::AlignLeft | Qt::AlignTop | (field.wordWrap() ? Qt::TextWordWrap : 0);
        const QRectF laidOut =
            QFontMetricsF(field.font()).boundingRect(QRectF(0, 0, wrapWidth, 1e6), flags, field.text());
        EXPECT_TRUE(laidOut.width() != widthBefore || laidOut.height() != heightBefore)
            << "the change moved nothing, so it shows nothing";
        EXPECT_DOUBLE_EQ(field.textWidth(), laidOut.width());
        EXPECT_DOUBLE_EQ(field.textHeight(), laidOut.height());
    }
}

} // namespace
} // namespace platform::display
