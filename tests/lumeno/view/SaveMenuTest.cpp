/*
 * Exercises the bottom menu through taps, key presses and events, and reads the outcome from the
 * model's history index, the list of reports and the number of click animations on the stage. The
 * fixture slides the menus in first, since shortcuts are ignored while the bar is away. An
 * animation stays until the clock has ticked far enough, so its count adds up over the steps of a
 * test. The last suite renders the stage and compares pixels at the window's foot.
 */
#include "kit/dialogs/DialogManager.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/host/OffscreenRenderer.h"

#include <QImage>

namespace workspace {
namespace {

using lumeno::events::ToolDialogEvent;
using lumeno::view::SaveMenu;

class BottomMenu : public Workspace {
protected:
    BottomMenu() { showMenus(); }

    // Applies an edit, as a tool does.
    void applyEdit() { mainView().dispatchEvent(ToolDialogEvent(ToolDialogEvent::APPLY, landscape(80, 60))); }
    // Control is held by default, as most shortcuts here need it; the empty argument means the key
    // press carries no text.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        h.stage->pressKey(key, {}, modifiers);
    }
};

TEST_F(BottomMenu, AtStartSaveUndoAndRedoAreDimmedAndIgnoreTapsWhilePhotoAndOpenWork) {
    for (const auto& button : {saveMenu().saveButton(), saveMenu().undoButton(), saveMenu().redoButton()})
        EXPECT_DOUBLE_EQ(button->alpha(), 0.3);
    // A dimmed button must neither report nor animate, so both are compared after tapping all
    // three.
    const std::vector<std::string> before = reports();
    for (const auto& button : {saveMenu().saveButton(), saveMenu().undoButton(), saveMenu().redoButton()})
        tap(*button);
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(clickAnimations(*h.stage), 0);

    tap(*saveMenu().openButton());
    // The desktop has no camera, so its bar has no photo button; its event still works.
    saveMenu().dispatchEvent(
        lumeno::view::events::SaveMenuEvent(lumeno::view::events::SaveMenuEvent::PHOTO_CLICKED));
    // An assertion, because the next lines index from the end of the list.
    ASSERT_EQ(reports().size(), before.size() + 2);
    EXPECT_EQ(reports()[reports().size() - 2], "page loadImage");
    EXPECT_EQ(reports().back(), "page loadCamera");
    // The event sent without a tap plays an animation too, so the feedback follows the action and
    // not the button press.
    EXPECT_EQ(clickAnimations(*h.stage), 2);
}

TEST_F(BottomMenu, UndoAndRedoFollowTheHistory) {
    addPhoto();
    EXPECT_DOUBLE_EQ(saveMenu().saveButton()->alpha(), 1);
    applyEdit();
    EXPECT_DOUBLE_EQ(saveMenu().undoButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(saveMenu().redoButton()->alpha(), 0.3);

    tap(*saveMenu().undoButton());
    // The photo is entry 0 and the edit entry 1, so one undo reaches the oldest entry, which dims
    // undo and lights redo.
    EXPECT_EQ(h.model().historyIndex(), 0);
    EXPECT_DOUBLE_EQ(saveMenu().undoButton()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(saveMenu().redoButton()->alpha(), 1);
    EXPECT_EQ(clickAnimations(*h.stage), 1);

    tap(*saveMenu().redoButton());
    EXPECT_EQ(h.model().historyIndex(), 1);
    EXPECT_EQ(clickAnimations(*h.stage), 2);
}

struct Shortcut {
    int key;
    Qt::KeyboardModifiers modifiers;
};
struct ShortcutCase {
    const char* name;
    std::vector<Shortcut> keys;
    // The index expected after the keys, counted from 2, where the photo and two edits leave it.
    int historyIndex;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
    *os << c.name;
}

class Shortcuts : public BottomMenu, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcuts, StepThroughTheHistoryLikeTheButtons) {
    addPhoto();
    applyEdit();
    applyEdit();
    for (const Shortcut& shortcut : GetParam().keys)
        press(shortcut.key, shortcut.modifiers);
    EXPECT_EQ(h.model().historyIndex(), GetParam().historyIndex);
}

const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Three undos from 2 stop at 0 instead of passing it; one undo and one redo return to 2. The cases
// that expect 2 after a single key show that nothing happened.
INSTANTIATE_TEST_SUITE_P(
    Keys, Shortcuts,
    testing::Values(ShortcutCase{"CtrlZUndoes", {{Qt::Key_Z, ctrl}}, 1},
                    ShortcutCase{
                        "UndoStopsAtTheOldest", {{Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrl}}, 0},
                    ShortcutCase{"CtrlShiftZRedoes", {{Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrlShift}}, 2},
                    ShortcutCase{"CtrlYRedoes", {{Qt::Key_Z, ctrl}, {Qt::Key_Y, ctrl}}, 2},
                    ShortcutCase{"RedoAtTheNewestDoesNothing", {{Qt::Key_Y, ctrl}}, 2},
                    ShortcutCase{"ZAloneDoesNothing", {{Qt::Key_Z, Qt::NoModifier}}, 2},
                    ShortcutCase{"CtrlAltZDoesNothing", {{Qt::Key_Z, ctrl | Qt::AltModifier}}, 2}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST_F(BottomMenu, OpenAndSaveShortcutsActLikeTheirButtons) {
    // There is no photo yet, so saving is unavailable and its shortcut is as dead as its dimmed
    // button.
    press(Qt::Key_S);
    EXPECT_EQ(clickAnimations(*h.stage), 0);
    press(Qt::Key_O);
    EXPECT_EQ(reports().back(), "page loadImage");
    addPhoto();
    press(Qt::Key_S);
    // One animation from opening and one from saving; the first press of S added none.
    EXPECT_EQ(clickAnimations(*h.stage), 2);
}

TEST_F(BottomMenu, ShortcutsWaitWhileTheBarIsAwayOrCoveredOrAFieldHasTheKeyboard) {
    addPhoto();
    applyEdit();
    // Opening the dropdown sends the bar away; 700 ms lets the movement finish before the key is
    // tried.
    toolsMenu().showDropdown(true);
    h.clock.advance(700);
    press(Qt::Key_Z);
    EXPECT_EQ(h.model().historyIndex(), 1);

    toolsMenu().showDropdown(false);
    h.clock.advance(700);
    auto field = std::make_shared<platform::display::TextField>();
    field->setEditable(true);
    h.stage->addChild(field);
    h.stage->setFocus(field.get());
    press(Qt::Key_Z);
    EXPECT_EQ(h.model().historyIndex(), 1);

    // Drops the focus first, so that the dialog is the one thing holding the shortcut back in the
    // next step.
    h.stage->setFocus(nullptr);
    dialogs::DialogManager::showDialog(std::make_shared<platform::display::TextField>("a message"));
    press(Qt::Key_Z);
    tap(*saveMenu().undoButton());
    EXPECT_EQ(h.model().historyIndex(), 1);

    dialogs::DialogManager::removeDialogs();
    // The same key now works, which shows that the obstacles above, and not an empty history, had
    // stopped it.
    press(Qt::Key_Z);
    EXPECT_EQ(h.model().historyIndex(), 0);
}

TEST(SaveMenuWithoutCamera, LeavesThePhotoButtonOutAndPutsOpenAtTheGroupsLeftEdge) {
    SaveMenu menu(false);
    // The button object still exists without a camera; it is just not placed in the group, so
    // callers may ask for it but must not expect a parent.
    EXPECT_EQ(menu.photoButton()->parent(), nullptr);
    ASSERT_EQ(menu.buttonGroup()->numChildren(), 1);
    EXPECT_EQ(menu.buttonGroup()->childAt(0), menu.openButton());
    EXPECT_DOUBLE_EQ(menu.openButton()->x(), 0);

    SaveMenu withCamera(true);
    EXPECT_DOUBLE_EQ(withCamera.photoButton()->x(), 0);
    EXPECT_GT(withCamera.openButton()->x(), withCamera.photoButton()->width());
}

class ClickFeedback : public BottomMenu {};

TEST_F(ClickFeedback, PlaysAtThePointerAndLeavesOnTheTickAfterFrameFourteen) {
    tap(*saveMenu().openButton());
    ASSERT_EQ(clickAnimations(*h.stage), 1);
    // Newest child, hence on top of the stage. The reference does not keep the animation alive, so
    // it is read only before the final tick removes it.
    const auto& animation = static_cast<lumeno::components::ClickAnimation&>(*h.stage->children().back());
    EXPECT_EQ(animation.position(), centreOf(*saveMenu().openButton()));
    EXPECT_FALSE(animation.takesInput());
    ASSERT_NE(animation.art(), nullptr);
    ASSERT_GT(animation.art()->totalFrames(), lumeno::components::ClickAnimation::LAST_FRAME);

    // After LAST_FRAME ticks the animation is still there, showing frame 15; the following tick
    // takes it away.
    h.clock.advanceTicks(lumeno::components::ClickAnimation::LAST_FRAME);
    EXPECT_EQ(clickAnimations(*h.stage), 1);
    EXPECT_EQ(animation.art()->currentFrame(), 15);
    h.clock.advanceTicks(1);
    EXPECT_EQ(clickAnimations(*h.stage), 0);
}

TEST_F(ClickFeedback, NeverCatchesATapMeantForTheControlBelow) {
    tap(*saveMenu().openButton());
    // The first animation now lies over the button at the same point, so this tap arrives only if
    // the animation lets input through.
    tap(*saveMenu().openButton());
    EXPECT_EQ(clickAnimations(*h.stage), 2);
    EXPECT_EQ(reports()[reports().size() - 2], "page loadImage");
    EXPECT_EQ(reports().back(), "page loadImage");
}

// At a fractional view scale the bar's height came out short of the window's foot, which left
// the last pixel row uncovered: whether the bar slid in at that size or the window was resized
// to it while the bar was up, that row is the bar's own colour.
struct FootCase {
    int width;
    int height;
    double dpi;
};

class BottomMenuFoot : public testing::TestWithParam<FootCase> {};

TEST_P(BottomMenuFoot, TheBarReachesTheWindowsLastPixelRow) {
    const FootCase c = GetParam();
    // Both routes to the same size are tried, each with a fresh harness: opened at that size, or
    // opened at 1024 x 768 and resized once the bar is up.
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized while up" : "slid in");
        AppHarness h(resized ? 1024 : c.width, resized ? 768 : c.height, c.dpi);
        // A colour chosen to stand out, so a row the bar leaves uncovered differs from the bar's
        // own.
        h.stage->setBackgroundColor(0xFF00FF);
        h.clock.advance(1700);
        if (resized)
            h.stage->resize(c.width, c.height);
        const QImage shown = platform::host::OffscreenRenderer::render(*h.stage);
        const int x = 3; // left of the first button
        // A reference row well inside the bar: at height 700, rows 697 to 699 are compared with
        // row 690.
        const int inside = c.height - 10;
        for (int y = c.height - 3; y < c.height; ++y)
            EXPECT_EQ(QColor(shown.pixel(x, y)).name().toStdString(),
                      QColor(shown.pixel(x, inside)).name().toStdString())
                << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BottomMenuFoot,
                         testing::Values(FootCase{1000, 700, 96}, FootCase{480, 800, 96},
                                         FootCase{1280, 800, 96}, FootCase{1100, 650, 120},
                                         FootCase{777, 555, 96}));

} // namespace
} // namespace workspace
