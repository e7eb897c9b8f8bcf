#include "kit/assets/Assets.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/TextField.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the save dialog over the dimmed workspace, while a size is typed, with JPEG chosen and as the
// encoding notice, into the build tree's screenshots/ folder, to look at, on a desktop window and on a phone
// screen; the dialog must draw within its box.
namespace workspace {
namespace {

using dialogs::DialogManager;
using lumeno::dialogs::SaveDialog;

class SaveDialogScreenshots : public screenshot::OnEachScreen {
protected:
    void TearDown() override { DialogManager::removeDialogs(); }
};

TEST_P(SaveDialogScreenshots, OverTheDimmedWorkspace) {
    h.model().addBitmap(landscape(1020, 680));
    h.clock.advance(2000);
    auto dialog = std::make_shared<SaveDialog>(3262, 2448);
    DialogManager::showDialog(dialog, true);
    h.tap(centreOf(*assets::Assets::part<platform::display::TextField>(*dialog, "widthText")));
    h.stage->pressKey(Qt::Key_Backspace);
    h.stage->movePointer({-1, -1});
    h.clock.advanceTicks(1);
    const QImage typing = shoot("save-dialog");
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *dialog, dialog->bounds(nullptr)));

    h.tap(centreOf(*assets::Assets::part(*dialog, "jpegButton")));
    h.stage->movePointer({-1, -1});
    h.clock.advanceTicks(1);
    EXPECT_TRUE(shoot("save-dialog-jpeg") != typing) << "the choice of JPEG does not show";

    dialog->setProgress(0);
    h.clock.advance(700);
    EXPECT_TRUE(shoot("save-dialog-encoding") != typing) << "the encoding notice does not show";
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *dialog, dialog->bounds(nullptr)));
}

INSTANTIATE_TEST_SUITE_P(Screens, SaveDialogScreenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
