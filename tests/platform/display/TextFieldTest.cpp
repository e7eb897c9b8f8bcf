#include "StageFixture.h"

#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/FocusEvent.h"

#include <algorithm>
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

} // namespace
} // namespace platform::display
