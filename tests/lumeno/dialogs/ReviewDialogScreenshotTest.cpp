#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the review prompt over the dimmed workspace into the build tree's screenshots/ folder,
// to look at, on a desktop window and on a phone screen.
namespace workspace {
namespace {

using dialogs::DialogManager;
using lumeno::dialogs::ReviewDialog;

class ReviewDialogScreenshots : public screenshot::OnEachScreen {
protected:
    void TearDown() override { DialogManager::removeDialogs(); }
};

TEST_P(ReviewDialogScreenshots, OverTheDimmedWorkspace) {
    h.model().addBitmap(landscape(1020, 680));
    h.clock.advance(2000);
    ASSERT_TRUE(DialogManager::showDialog<ReviewDialog>());
    h.clock.advanceTicks(1);
    shoot("review-dialog");
}

INSTANTIATE_TEST_SUITE_P(Screens, ReviewDialogScreenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
