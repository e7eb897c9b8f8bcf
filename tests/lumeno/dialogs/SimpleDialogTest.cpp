/*
 * Tests the message dialog's button row, panel size and text margins, and how a click closes it.
 * The layout tests build the dialog alone and check its geometry as plain arithmetic. The last
 * test puts it on a real stage through DialogManager and clicks it with the pointer.
 */
#include "lumeno/dialogs/SimpleDialog.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/events/DialogEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lumeno::components::LabelButton;
using lumeno::dialogs::SimpleDialog;

// Reads the labels in child order, which is also their order from left to right. The static cast
// relies on the row holding nothing but LabelButtons.
std::vector<QString> labelsOf(const SimpleDialog& dialog) {
    std::vector<QString> labels;
    for (const auto& child : dialog.buttonRow()->children())
        labels.push_back(static_cast<LabelButton&>(*child).label());
    return labels;
}

TEST(SimpleDialogTest, StartsWithOkAndCancelTenApart) {
    SimpleDialog dialog;
    EXPECT_EQ(labelsOf(dialog), std::vector<QString>({"Ok", "Cancel"}));
    EXPECT_EQ(dialog.buttonWidth(), 100);
    // The second button starts after a width of 100 and a gap of 10; the whole row is 100 + 10 +
    // 100 = 210.
    EXPECT_EQ(dialog.buttonRow()->childAt(1)->x(), 110);
    EXPECT_NEAR(dialog.buttonRow()->width(), 210, 1e-9);
}

TEST(SimpleDialogTest, ThreeWideButtonsWidenThePanelAndStayCentred) {
    SimpleDialog dialog;
    dialog.setButtonWidth(150);
    dialog.setButtons({"Keep", "Retry", "Give up"});
    EXPECT_EQ(labelsOf(dialog), std::vector<QString>({"Keep", "Retry", "Give up"}));
    const auto& row = dialog.buttonRow();
    // Three buttons of 150 and two gaps of 10 make 470. The panel must grow to at least 50 more
    // than that.
    EXPECT_NEAR(row->width(), 470, 1e-9);
    EXPECT_GE(dialog.background()->width(), 520 - 1e-9);
    // 235 is half the row, and the row sits 3 left of the exact centre. On a panel 520 wide its x
    // is 260 - 235 - 3 = 22.
    EXPECT_NEAR(row->x(), dialog.background()->width() / 2 - 235 - 3, 1e-9);
    EXPECT_NEAR(row->y() + row->height(), dialog.background()->height() - 20, 1e-9);

    // A later size is taken as given, the row sticking out, and centred again on it.
    dialog.setSize(300, 200);
    EXPECT_NEAR(dialog.background()->width(), 300, 1e-9);
    EXPECT_NEAR(dialog.background()->height(), 200, 1e-9);
    // Gives -88: the 470 row is wider than the 300 panel and starts outside its left edge. The
    // bottom gap of 20 still holds, at 200 - 20 = 180.
    EXPECT_NEAR(row->x(), 150 - 235 - 3, 1e-9);
    EXPECT_NEAR(row->y() + row->height(), 180, 1e-9);
    EXPECT_EQ(dialog.buttonRow()->numChildren(), 3);
}

TEST(SimpleDialogTest, MessageKeepsEqualMargins) {
    SimpleDialog dialog;
    // Taken from the fresh dialog as the reference margin; the width checks then ask for the same
    // margin on the right.
    const double left = dialog.message()->x();
    EXPECT_GT(left, 0);
    dialog.setSize(420, 180);
    EXPECT_NEAR(dialog.message()->width(), 420 - 2 * left, 1e-9);
    dialog.message()->setText(
        "The photo could not be opened. It may be damaged or in a format that is not supported.");
    // A long text must not widen the field or shift it.
    EXPECT_EQ(dialog.message()->x(), left);
    EXPECT_NEAR(dialog.message()->width(), 420 - 2 * left, 1e-9);
}

TEST(SimpleDialogTest, ButtonReportsItsLabelThenClosesTheDialog) {
    platform::motion::ManualClock clock;
    auto stage = std::make_shared<platform::display::Stage>(clock);
    stage->resize(800, 600);
    auto root = std::make_shared<platform::display::Container>();
    stage->addChild(root);
    // The manager is shared by static calls, so it gets its container and its size before any
    // dialog is shown.
    dialogs::DialogManager::init(*root);
    dialogs::DialogManager::setSize(800, 600);
    auto dialog = dialogs::DialogManager::showDialog<SimpleDialog>();
    ASSERT_TRUE(dialog);
    dialog->setButtons({"Ok"});
    dialog->setSize(400, 150);
    std::vector<std::string> heard;
    dialog->addEventListener<lumeno::events::DialogEvent>(
        lumeno::events::DialogEvent::BUTTON_CLICKED, [&](lumeno::events::DialogEvent& event) {
            heard.push_back(event.label);
            // The event has to arrive while the dialog is still up; closing comes only after the
            // listeners have run.
            EXPECT_TRUE(dialogs::DialogManager::isShowing());
        });
    // Measured after setSize, since resizing moves the button row. Press and release at the same
    // point make the click.
    const QPointF ok = dialog->buttonRow()->childAt(0)->bounds(nullptr).center();
    stage->pressPointer(ok);
    stage->releasePointer(ok);
    EXPECT_EQ(heard, std::vector<std::string>({"Ok"}));
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
    EXPECT_EQ(root->numChildren(), 0);
}

} // namespace
