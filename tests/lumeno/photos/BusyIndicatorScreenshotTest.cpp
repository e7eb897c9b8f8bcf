#include "kit/dialogs/DialogManager.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the notice of a photo being opened over the dimmed workspace into the build tree's
// screenshots/ folder, to look at, on a desktop window and on a phone screen.
namespace lumeno::photos {
namespace {

using ::dialogs::DialogManager;

class BusyIndicatorScreenshots : public screenshot::OnEachScreen {
protected:
    void TearDown() override { DialogManager::removeDialogs(); }
};

TEST_P(BusyIndicatorScreenshots, OverTheDimmedWorkspace) {
    h.model().addBitmap(workspace::landscape(1020, 680));
    h.clock.advance(2000);
    auto notice = std::make_shared<BusyIndicator>();
    ASSERT_TRUE(DialogManager::showDialog(notice, true));
    notice->reveal();
    h.clock.advance(BusyIndicator::SPIN_STEP_MS * 3);
    shoot("busy-indicator");
}

INSTANTIATE_TEST_SUITE_P(Screens, BusyIndicatorScreenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace lumeno::photos
