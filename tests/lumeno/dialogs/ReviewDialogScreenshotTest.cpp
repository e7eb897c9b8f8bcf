#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>

// Renders the review prompt over the dimmed workspace into the build tree's screenshots/ folder,
// to look at, on a desktop window and on a phone screen.
namespace lumeno::dialogs {
namespace {

const QString folder = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/screenshots/");

struct Screen {
    const char* label;
    const char* name;
    int width;
    int height;
    double dpi;
};

class ReviewDialogScreenshots : public testing::TestWithParam<Screen> {
protected:
    ReviewDialogScreenshots() : h(GetParam().width, GetParam().height, GetParam().dpi) {}
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
    void TearDown() override { ::dialogs::DialogManager::removeDialogs(); }

    AppHarness h;
};

TEST_P(ReviewDialogScreenshots, OverTheDimmedWorkspace) {
    h.model().addBitmap(workspace::landscape(1020, 680));
    h.clock.advance(2000);
    ASSERT_TRUE(::dialogs::DialogManager::showDialog<ReviewDialog>());
    h.clock.advanceTicks(1);
    const QImage image = platform::host::OffscreenRenderer::render(*h.stage);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(folder + GetParam().name + "-review-dialog.png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReviewDialogScreenshots,
                         testing::Values(Screen{"Desktop", "desktop-1280x800", 1280, 800, 96},
                                         Screen{"Phone", "phone-480x800", 480, 800, 160}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
} // namespace lumeno::dialogs
