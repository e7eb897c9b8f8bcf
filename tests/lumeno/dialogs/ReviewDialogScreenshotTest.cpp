#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the review prompt over the dimmed workspace into the build tree's screenshots/ folder,
// to look at, on a desktop window and on a phone screen; the prompt must draw within its box.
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
    const auto dialog = DialogManager::showDialog<ReviewDialog>();
    ASSERT_TRUE(dialog);
    h.clock.advanceTicks(1);
    shoot("review-dialog");
    EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *dialog, dialog->bounds(nullptr)));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReviewDialogScreenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
