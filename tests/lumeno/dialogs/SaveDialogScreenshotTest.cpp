#include "kit/assets/Assets.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/TextField.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>

// Renders the save dialog over the dimmed workspace, while a size is typed and as the encoding
// notice, into the build tree's screenshots/ folder, to look at, on a desktop window and on a
// phone screen.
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

class SaveDialogScreenshots : public testing::TestWithParam<Screen> {
protected:
    SaveDialogScreenshots() : h(GetParam().width, GetParam().height, GetParam().dpi) {}
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
    void TearDown() override { ::dialogs::DialogManager::removeDialogs(); }

    void shoot(const char* what) {
        const QImage image = platform::host::OffscreenRenderer::render(*h.stage);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(folder + GetParam().name + "-" + what + ".png"));
    }

    AppHarness h;
};

TEST_P(SaveDialogScreenshots, OverTheDimmedWorkspace) {
    h.model().addBitmap(workspace::landscape(1020, 680));
    h.clock.advance(2000);
    auto dialog = std::make_shared<SaveDialog>(3262, 2448);
    ::dialogs::DialogManager::showDialog(dialog, true);
    h.tap(workspace::centreOf(*assets::Assets::part<platform::display::TextField>(*dialog, "widthText")));
    h.stage->pressKey(Qt::Key_Backspace);
    h.stage->movePointer({-1, -1});
    h.clock.advanceTicks(1);
    shoot("save-dialog");

    dialog->setProgress(0);
    h.clock.advance(700);
    shoot("save-dialog-encoding");
}

INSTANTIATE_TEST_SUITE_P(Screens, SaveDialogScreenshots,
                         testing::Values(Screen{"Desktop", "desktop-1280x800", 1280, 800, 96},
                                         Screen{"Phone", "phone-480x800", 480, 800, 160}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
} // namespace lumeno::dialogs
