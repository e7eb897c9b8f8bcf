/*
 * Exercises the save dialog on a small stage with taps, keys and a hand-driven clock. A size typed
 * into a field is checked when the field loses the focus: it is held between 100 and 2600, and
 * under the ratio lock the other side is worked out from it. Saving raises an event from which the
 * listener reads the checked size and format. Setting the progress then turns the dialog into an
 * encoding notice that cannot go back to editing. Tests of closing also need the dialog manager,
 * set up with a root container on the stage.
 */
#include "lumeno/dialogs/SaveDialog.h"

#include "kit/assets/Assets.h"
#include "kit/dialogs/DialogManager.h"
#include "kit/dialogs/events/DialogEvent.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/motion/Easing.h"
#include "platform/motion/ManualClock.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

using dialogs::DialogManager;
using dialogs::events::DialogEvent;
using lumeno::components::LabelButton;
using lumeno::dialogs::ButtonRow;
using lumeno::dialogs::SaveDialog;
using platform::display::DisplayObject;
using platform::display::TextField;
using Size = std::pair<int, int>;

// A dialog on a bare 800 × 600 stage, driven by taps and keys.
class SaveDialogTest : public testing::Test {
protected:
    SaveDialogTest() { stage->resize(800, 600); }

    // Opens a new dialog without taking an earlier one off the stage. The new one stands at the
    // same position, and the helpers below act on it from then on.
    void open(int width, int height) {
        dialog = std::make_shared<SaveDialog>(width, height);
        dialog->setPosition(100, 80);
        stage->addChild(dialog);
    }

    Size size() const { return {dialog->imageWidth(), dialog->imageHeight()}; }

    std::shared_ptr<DisplayObject> part(const char* name) const {
        return assets::Assets::part(*dialog, name);
    }
    // The name must be that of a text field in the dialog, as the result is dereferenced without a
    // check.
    TextField& field(const char* name) const { return *assets::Assets::part<TextField>(*dialog, name); }
    std::shared_ptr<LabelButton> button(const QString& label) const {
        return assets::Assets::part<ButtonRow>(*dialog, "buttonRow")->button(label);
    }

    // The pointer is moved to the point first, then pressed and released there, as a real click
    // would arrive.
    void tap(QPointF point) {
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }
    void tap(const DisplayObject& object) { tap(object.bounds(nullptr).center()); }
    // A tap on the stage beside the dialog takes the focus away from any field.
    void tapOutside() { tap({790, 590}); }

    // Sends one key per character, adding the digit's value to the code of the 0 key. The text
    // must hold digits only, since other characters have no digit value.
    void type(const QString& digits) {
        for (QChar digit : digits)
            stage->pressKey(Qt::Key_0 + digit.digitValue(), QString(digit));
    }
    // Taps the field, clears it, types the text and leaves the field.
    void enter(const char* fieldName, const QString& digits) {
        tap(field(fieldName));
        // With the caret at the end, one Backspace for each character empties the field. The count
        // is read once at the start, because the text shrinks as the loop runs.
        stage->pressKey(Qt::Key_End);
        for (qsizetype i = field(fieldName).text().size(); i > 0; --i)
            stage->pressKey(Qt::Key_Backspace);
        type(digits);
        tapOutside();
    }
    void toggleLock() { tap(*part("lockButton")); }

    // Declared before the stage, which is built on it, so the clock is also destroyed after the
    // stage.
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<SaveDialog> dialog;
};

// The longer side is cut to 2600 and the other follows the ratio, rounded: 2448 × 2600 / 3262 =
// 1951.2 gives 1951, and 4000 × 2600 / 6000 = 1733.3 gives 1733.
TEST_F(SaveDialogTest, OpensWithTheFullSizeCutToTheMaximumKeepingTheRatio) {
    const struct {
        Size photo;
        Size shown;
    } cases[] = {
        {{3262, 2448}, {2600, 1951}},
        {{2448, 3262}, {1951, 2600}},
        {{800, 600}, {800, 600}},
        {{2600, 2600}, {2600, 2600}},
        {{6000, 4000}, {2600, 1733}},
        // The side that follows the lock is not raised to the minimum.
        {{5200, 100}, {2600, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo.first << " x " << c.photo.second);
        open(c.photo.first, c.photo.second);
        EXPECT_EQ(size(), c.shown);
        EXPECT_EQ(field("widthText").text(), QString::number(c.shown.first));
        EXPECT_TRUE(dialog->lockRatio());
        // The ratio comes from the photo's full size. Taken from the rounded size on show, 2600 /
        // 1951, it would differ slightly and carry the rounding into later sizes.
        EXPECT_DOUBLE_EQ(dialog->currentScale(), double(c.photo.first) / c.photo.second);
    }
    EXPECT_EQ(field("message").text(), "Maximum image size: 2600 x 2600");
    EXPECT_EQ(field("title").text(), "Save Image");
}

// The typed side is limited first and the other is then derived. For the 2448 × 3262 photo a width
// of 2600 asks for a height near 3464, so the height is cut to 2600 and the width recomputed as
// 1951. A typed 50 becomes 100, while the 75 derived from it may stay below the minimum. An empty
// field counts as below the minimum, and a number too long for an int ends at the maximum.
TEST_F(SaveDialogTest, LeavingAFieldKeepsItInsideTheLimitsAndTheOtherSideFollowsTheLock) {
    const struct {
        const char* what;
        Size photo;
        bool unlock;
        const char* field;
        const char* typed;
        Size result;
    } cases[] = {
        {"height follows a width", {800, 600}, false, "widthText", "400", {400, 300}},
        {"width follows a height", {800, 600}, false, "heightText", "150", {200, 150}},
        {"halves round up", {3, 2}, false, "heightText", "101", {152, 101}},
        {"too wide a derived height goes back", {2448, 3262}, false, "widthText", "2600", {1951, 2600}},
        {"too wide a derived width goes back", {3262, 2448}, false, "heightText", "2600", {2600, 1951}},
        {"below the minimum", {800, 600}, false, "widthText", "50", {100, 75}},
        {"empty", {800, 600}, false, "heightText", "", {133, 100}},
        {"above the maximum", {800, 600}, false, "widthText", "99999999999999999999", {2600, 1950}},
        {"leading zeros", {800, 600}, false, "widthText", "0400", {400, 300}},
        {"unlocked, a side alone", {800, 600}, true, "widthText", "50", {100, 600}},
        {"unlocked, stretched to a square", {3262, 2448}, true, "heightText", "2600", {2600, 2600}},
        {"unlocked, above the maximum", {800, 600}, true, "heightText", "9999", {800, 2600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.photo.first, c.photo.second);
        if (c.unlock)
            toggleLock();
        enter(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(size(), c.result);
        // The field itself must show the checked number, so "0400" is rewritten as 400 and an
        // empty field as 100.
        EXPECT_EQ(field(c.field).text(),
                  QString::number(c.field == std::string("widthText") ? c.result.first : c.result.second));
    }
}

// Under the lock 1200 gives a height of 901, and 901 a width of 1201: leaving the height the
// dialog filled in must not turn the width typed into another.
TEST_F(SaveDialogTest, OnlyAFieldTheUserEditedRecomputesTheOther) {
    const struct {
        // The ways of leaving are stored as functions and run later, so each one looks up its
        // button in the dialog open at that moment.
        const char* how;
        std::function<void()> leaveHeight;
    } leavings[] = {
        {"a tap beside the dialog", [this] { tapOutside(); }},
        {"Backtab", [this] { stage->pressKey(Qt::Key_Backtab); }},
        {"Return", [this] { stage->pressKey(Qt::Key_Return); }},
        {"a tap on Save", [this] { tap(*button("Save")); }},
    };
    for (const auto& leaving : leavings) {
        SCOPED_TRACE(leaving.how);
        open(2665, 2000);
        ASSERT_EQ(size(), Size(2600, 1951));
        tap(field("widthText"));
        // Four presses remove the four digits of 2600, as a tap on the field leaves the caret at
        // the end.
        for (int i = 0; i < 4; ++i)
            stage->pressKey(Qt::Key_Backspace);
        type("1200");
        // Tab moves on to the height field, and leaving the width is what has it checked: 1200 ×
        // 2000 / 2665 = 900.6, shown as 901.
        stage->pressKey(Qt::Key_Tab, "\t");
        ASSERT_EQ(size(), Size(1200, 901));
        leaving.leaveHeight();
        EXPECT_EQ(size(), Size(1200, 901));
        // Backtab goes to the width field and keeps a focus in the dialog, so the focus is dropped
        // here to check that leaving that field unedited changes nothing either.
        stage->setFocus(nullptr);
        EXPECT_EQ(size(), Size(1200, 901));
    }
    // An edit of the height still recomputes the width, under the checks.
    enter("heightText", "901");
    EXPECT_EQ(size(), Size(1200, 901)) << "the same side typed again changes nothing";
    // The height is cut to 2600, which would need a width near 3464; the width is then cut to 2600
    // and the height becomes 1951.
    enter("heightText", "5000");
    EXPECT_EQ(size(), Size(2600, 1951));
}

TEST_F(SaveDialogTest, EnterSavesTheCheckedSizeAndEscapeCancelsAsInTheToolDialogs) {
    // The manager places dialogs in this container, so it has to be on the stage for keys and taps
    // to reach them.
    auto root = std::make_shared<platform::display::Container>();
    stage->addChild(root);
    DialogManager::init(*root);
    DialogManager::setSize(800, 600);
    const struct {
        const char* what;
        int key;
        const char* typed; // into the width field, left focused; none leaves the fields alone
        std::vector<Size> saved;
        bool closed;
    } cases[] = {
        {"Return in an edited field", Qt::Key_Return, "0", {Size(2600, 1950)}, false},
        {"keypad Enter, no field", Qt::Key_Enter, nullptr, {Size(800, 600)}, false},
        {"Escape in an edited field", Qt::Key_Escape, "0", {}, true},
        {"Escape, no field", Qt::Key_Escape, nullptr, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog = std::make_shared<SaveDialog>(800, 600);
        std::vector<Size> saved;
        // Records the size at the moment of saving and starts the encoding, which leaves the
        // dialog on the stage as a notice. That is why the saving cases expect it not to be
        // closed.
        dialog->addEventListener(DialogEvent::SAVE, [&](platform::events::Event&) {
            saved.push_back(size());
            dialog->setProgress(0);
        });
        DialogManager::showDialog(dialog, true);
        if (c.typed) {
            // The 0 is added to the 800 already there. The resulting 8000 is still unchecked when
            // the key arrives, so a saved 2600 × 1950 shows that the check runs before the event.
            tap(field("widthText"));
            type(QString::fromLatin1(c.typed));
        }
        stage->pressKey(c.key, c.key == Qt::Key_Escape ? "\x1b" : "\r");
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(dialog->parent() == nullptr, c.closed);
        // The encoding notice has no buttons left to press.
        stage->pressKey(Qt::Key_Return, "\r");
        // After a save neither key may save again or close the notice. After Escape the dialog is
        // already gone, and the same two keys must not bring a save.
        stage->pressKey(Qt::Key_Escape, "\x1b");
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(dialog->parent() == nullptr, c.closed);
        DialogManager::removeDialogs();
    }
    DialogManager::release(*root);
}

// The steps share one field, so each expected width builds on the text and caret left by the steps
// before. Left and Delete take the 5 from 8005, Home and 1 make 1800, and Right and Backspace
// remove the 8 to leave 100. Characters other than the plain digits 0 to 9 leave the text as it
// was.
TEST_F(SaveDialogTest, SizeFieldsTakeDigitsAndEditingKeysOnly) {
    open(800, 600);
    tap(field("widthText"));
    const struct {
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        const char* width;
    } steps[] = {
        {Qt::Key_5, "5", Qt::NoModifier, "8005"},
        {Qt::Key_7, "7", Qt::KeypadModifier, "80057"},
        {Qt::Key_A, "a", Qt::NoModifier, "80057"},
        {Qt::Key_Minus, "-", Qt::NoModifier, "80057"},
        {Qt::Key_Space, " ", Qt::NoModifier, "80057"},
        {Qt::Key_Period, ".", Qt::KeypadModifier, "80057"},
        {Qt::Key_V, "\x16", Qt::ControlModifier, "80057"},    // paste
        {Qt::Key_unknown, "12a", Qt::NoModifier, "80057"},    // pasted text that arrives as one key
        {Qt::Key_unknown, "\u0663", Qt::NoModifier, "80057"}, // a digit of another script
        {Qt::Key_Backspace, "", Qt::NoModifier, "8005"},
        {Qt::Key_Left, "", Qt::NoModifier, "8005"},
        {Qt::Key_Delete, "", Qt::NoModifier, "800"},
        {Qt::Key_Home, "", Qt::NoModifier, "800"},
        {Qt::Key_1, "1", Qt::NoModifier, "1800"},
        {Qt::Key_Right, "", Qt::NoModifier, "1800"},
        {Qt::Key_Backspace, "", Qt::NoModifier, "100"},
        {Qt::Key_End, "", Qt::NoModifier, "100"},
        {Qt::Key_2, "2", Qt::NoModifier, "1002"},
    };
    for (const auto& step : steps) {
        stage->pressKey(step.key, QString::fromUtf8(step.text), step.modifiers);
        EXPECT_EQ(field("widthText").text(), step.width) << "after key " << step.key << " " << step.text;
    }
    EXPECT_EQ(field("heightText").text(), "600"); // not checked while the width is edited
    stage->pressKey(Qt::Key_Tab, "\t");
    EXPECT_EQ(stage->focus(), &field("heightText"));
    // Tab has the width checked: 1002 × 600 / 800 = 751.5, which rounds up to 752.
    EXPECT_EQ(size(), Size(1002, 752));
    stage->pressKey(Qt::Key_Backtab);
    EXPECT_EQ(stage->focus(), &field("widthText"));
    // Return takes the focus from the field without passing it to another.
    stage->pressKey(Qt::Key_Return);
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(SaveDialogTest, LockTogglesItsIconAndLocksTheRatioOnScreen) {
    open(3262, 2448);
    auto icon = std::dynamic_pointer_cast<platform::display::Clip>(part("lockIcon"));
    ASSERT_TRUE(icon);
    // Frame 1 is the locked icon and frame 2 the unlocked one.
    EXPECT_EQ(icon->currentFrame(), 1);
    toggleLock();
    EXPECT_FALSE(dialog->lockRatio());
    EXPECT_EQ(icon->currentFrame(), 2);
    // With the lock off the width stays at 2600, so this makes a square. Locking again must take
    // the ratio from that size, 1, and not from the photo, or a width of 1000 would not give a
    // height of 1000.
    enter("heightText", "2600");
    toggleLock();
    EXPECT_TRUE(dialog->lockRatio());
    EXPECT_EQ(icon->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(dialog->currentScale(), 1);
    enter("widthText", "1000");
    EXPECT_EQ(size(), Size(1000, 1000));
}

TEST_F(SaveDialogTest, SaveRaisesTheEventWithTheCheckedSize) {
    open(800, 600);
    std::vector<Size> saved;
    dialog->addEventListener(DialogEvent::SAVE, [&](platform::events::Event& event) {
        // The size is read from the dialog that raised the event, as a listener holding no pointer
        // to it would do.
        auto& heard = static_cast<SaveDialog&>(*event.currentTarget());
        saved.emplace_back(heard.imageWidth(), heard.imageHeight());
    });
    // Pressing "Save" takes the focus from the field being typed in, which checks it first.
    tap(field("widthText"));
    type("0");
    tap(*button("Save"));
    EXPECT_EQ(saved, std::vector<Size>{Size(2600, 1950)});
}

TEST_F(SaveDialogTest, CancelClosesTheDialogWithoutSaving) {
    auto root = std::make_shared<platform::display::Container>();
    stage->addChild(root);
    DialogManager::init(*root);
    DialogManager::setSize(800, 600);
    dialog = std::make_shared<SaveDialog>(800, 600);
    bool saved = false;
    dialog->addEventListener(DialogEvent::SAVE, [&](platform::events::Event&) { saved = true; });
    DialogManager::showDialog(dialog, true);
    // The dialog is on the stage before Cancel is pressed, so the null parent afterwards is the
    // result of the press.
    ASSERT_EQ(dialog->parent(), root.get());
    tap(*button("Cancel"));
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_FALSE(saved);
}

TEST_F(SaveDialogTest, EncodingShrinksThePanelToANoticeThatStaysCentred) {
    open(800, 600);
    // A scale other than 1 shows whether the move takes it into account: the panel's height is in
    // the dialog's own units, its y in those of the stage.
    dialog->setScale(2);
    const double startY = dialog->y();
    const double startHeight = part("bg")->height();
    // The art's panel cut down, grown by the format choice's row.
    EXPECT_EQ(startHeight, 322);
    // The panel loses 322 − 85 = 237 units of height over the whole animation.
    const double span = startHeight - SaveDialog::ENCODING_HEIGHT;
    dialog->setProgress(0);
    EXPECT_EQ(dialog->progress(), 0);
    // The size fields, the format choice and the buttons are taken out at once, before the panel
    // starts to shrink.
    EXPECT_EQ(part("resizeControl"), nullptr);
    EXPECT_EQ(part("formatControl"), nullptr);
    EXPECT_EQ(assets::Assets::part<ButtonRow>(*dialog, "buttonRow")->numChildren(), 0);
    EXPECT_EQ(field("message").text(), "Encoding image, this shouldn't take too long... ");

    const double started = clock.now();
    clock.advance(300);
    // The elapsed time is read from the clock instead of being assumed to be 300, so the expected
    // value matches the moment of the last step. The animation lasts 650.
    const double eased = platform::motion::easing::quarticOut((clock.now() - started) / 650);
    EXPECT_NEAR(part("bg")->height(), startHeight - span * eased, 1e-9);
    // On the stage the panel shrinks by the lost height times the scale of 2, and moving the top
    // down by half of that keeps the centre still.
    EXPECT_NEAR(dialog->y(), startY + span * eased * 2 / 2, 1e-9);
    // The total of 700 is past the end at 650, so the height and position must be final.
    clock.advance(400);
    EXPECT_DOUBLE_EQ(part("bg")->height(), 85);
    EXPECT_DOUBLE_EQ(dialog->y(), startY + span);

    // A negative progress must not restore the editing controls, and a later value changes the
    // number without moving the notice a second time.
    dialog->setProgress(-1); // no way back to editing
    dialog->setProgress(3);
    EXPECT_EQ(dialog->progress(), 3);
    EXPECT_DOUBLE_EQ(dialog->y(), startY + span);
}

// Without a stage there is no clock to animate by, so the final height is set directly. At scale 1
// the dialog moves down by half the lost height, 118.5.
TEST_F(SaveDialogTest, OffStageTheEncodingNoticeTakesItsSizeAtOnce) {
    SaveDialog offStage(800, 600);
    offStage.setProgress(0);
    EXPECT_DOUBLE_EQ(assets::Assets::part(offStage, "bg")->height(), 85);
    EXPECT_DOUBLE_EQ(offStage.y(), (322 - 85) / 2.0);
}

TEST_F(SaveDialogTest, TheFormatChoiceStartsOnPngAndFollowsTaps) {
    using platform::services::PhotoFormat;
    open(800, 600);
    auto mark = std::dynamic_pointer_cast<platform::display::Clip>(part("formatMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(dialog->format(), PhotoFormat::Png);
    EXPECT_EQ(mark->currentFrame(), SaveDialog::PNG_FRAME);
    // JPEG is tapped twice on purpose: a second tap on the chosen format must keep it and not
    // switch back.
    const struct {
        const char* button;
        PhotoFormat format;
        int frame;
    } taps[] = {{"jpegButton", PhotoFormat::Jpeg, SaveDialog::JPEG_FRAME},
                {"jpegButton", PhotoFormat::Jpeg, SaveDialog::JPEG_FRAME},
                {"pngButton", PhotoFormat::Png, SaveDialog::PNG_FRAME}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.button);
        tap(*part(t.button));
        EXPECT_EQ(dialog->format(), t.format);
        EXPECT_EQ(mark->currentFrame(), t.frame);
    }
    // Under the size fields, and inside the panel above the buttons.
    const QRectF choice = part("formatControl")->bounds(dialog.get());
    // Both bounds are taken in the dialog's own coordinates, so they can be compared whatever the
    // dialog's position.
    EXPECT_GE(choice.top(), part("resizeControl")->bounds(dialog.get()).bottom());
    EXPECT_LE(choice.bottom(),
              assets::Assets::part<ButtonRow>(*dialog, "buttonRow")->bounds(dialog.get()).top());
}

} // namespace
