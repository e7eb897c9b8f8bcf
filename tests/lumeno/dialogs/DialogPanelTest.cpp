/*
 * Renders modal dialogs over a striped background and checks that no stripe shows through their
 * panels. Each case builds its dialog, the dialog manager shows it on the stage, and the offscreen
 * renderer turns the stage into an image whose pixels are sampled. The manager has to be
 * initialised with the stage before it can show anything, and is released from it at the end.
 */
#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"
#include "platform/motion/ManualClock.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using dialogs::DialogManager;
using platform::display::DisplayObject;

struct PanelCase {
    const char* name;
    // A factory and not a finished dialog, so that construction waits until the test runs and its
    // stage and manager are ready.
    std::function<std::shared_ptr<DisplayObject>()> make;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogPanel : public testing::TestWithParam<PanelCase> {};

// Black and white rows behind the dialog: whatever of them shows through its panel makes a column
// of the panel's margin uneven.
TEST_P(DialogPanel, HidesWhatIsBehindIt) {
    platform::motion::ManualClock clock;
    auto stage = std::make_shared<platform::display::Stage>(clock);
    stage->resize(800, 600);
    auto rows = std::make_shared<platform::display::Shape>();
    for (int y = 0; y < 600; y += 4) {
        // Rows start at multiples of 4, so y % 8 alternates between 0 (black) and 4 (white).
        rows->graphics().beginFill(y % 8 ? 0xFFFFFF : 0x000000);
        rows->graphics().drawRect(0, y, 800, 4);
    }
    rows->graphics().endFill();
    stage->addChild(rows);
    DialogManager::init(*stage);
    const std::shared_ptr<DisplayObject> dialog = DialogManager::showDialog(GetParam().make());
    ASSERT_TRUE(dialog);
    const QImage shot = platform::host::OffscreenRenderer::render(*stage);
    const QRectF panel = dialog->bounds(nullptr);
    std::set<QRgb> seen;
    // Samples one column 8 pixels in from the left edge, leaving out 30 pixels at the top and
    // bottom. An opaque panel gives one colour over the whole run, while a see-through one gives
    // at least two.
    for (int y = static_cast<int>(panel.top()) + 30; y < static_cast<int>(panel.bottom()) - 30; ++y)
        seen.insert(shot.pixel(static_cast<int>(panel.left()) + 8, y));
    EXPECT_EQ(seen.size(), 1u) << QColor(*seen.begin()).name().toStdString();
    DialogManager::release(*stage);
}

INSTANTIATE_TEST_SUITE_P(
    Modal, DialogPanel,
    testing::Values(PanelCase{"Message", [] { return std::make_shared<lumeno::dialogs::SimpleDialog>(); }},
                    PanelCase{"Review", [] { return std::make_shared<lumeno::dialogs::ReviewDialog>(); }},
                    PanelCase{"Save",
                              [] { return std::make_shared<lumeno::dialogs::SaveDialog>(1200, 900); }}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

} // namespace
