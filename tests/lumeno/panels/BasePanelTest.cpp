/*
 * Tests the side panel base class by itself: its layout, the outcomes of its two buttons and how
 * it handles input. The panel is opened on a host container at a fixed size, and the events it
 * sends are collected in outcomes, where the tests read type and bitmap. Positions are checked
 * against arithmetic on that fixed size.
 */
#include "lumeno/panels/BasePanel.h"

#include "kit/assets/Assets.h"
#include "lumeno/dialogs/DialogFixture.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"

namespace dialog_tests {
namespace {

using lumeno::events::ToolDialogEvent;
using lumeno::panels::BasePanel;
using platform::display::TextField;

class SidePanel : public DialogTest {
protected:
    // Listening starts before the panel joins the host, so no outcome can be missed. The 340 by
    // 700 set here is the basis of the numbers in the layout test.
    std::shared_ptr<BasePanel> openPanel() {
        auto panel = std::make_shared<BasePanel>(display);
        listen(*panel);
        host->addChild(panel);
        panel->setSize(340, 700);
        return panel;
    }
};

TEST_F(SidePanel, KeepsTheArtTitleAndSetsWideButtonsAtItsFoot) {
    auto panel = openPanel();
    const auto& title = dynamic_cast<const TextField&>(*panel->titleText());
    // Compares with a newly created copy of the art, so the test holds whatever text the art
    // carries. The reference casts throw if either part is not a text field.
    EXPECT_EQ(
        title.text(),
        dynamic_cast<const TextField&>(*assets::Assets::createPart("SidePanelAssets", "titleText")).text());
    EXPECT_DOUBLE_EQ(panel->bg()->height(), 700);

    const auto& buttons = panel->buttonContainer()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_DOUBLE_EQ(buttons[0]->width(), 150);
    EXPECT_DOUBLE_EQ(buttons[1]->x(), 160);
    const auto& row = *panel->buttonContainer();
    // Two buttons of 150 with a gap of 10 make a row 310 wide. Half of the panel is 170 and half
    // of the row 155, so the row starts at 12, which is 3 left of centred.
    EXPECT_DOUBLE_EQ(row.x(), 170 - 155 - 3);
    EXPECT_DOUBLE_EQ(row.y(), 700 - row.height() - 20);
}

TEST_F(SidePanel, DiscardShowsTheSourceAgainAndApplyHandsOverTheWorkingCopyWithoutFeedback) {
    auto panel = openPanel();
    EXPECT_EQ(display->bitmapData(), panel->workingData());
    // Taken before the taps, so the outcome is compared with the very object that was being
    // previewed.
    const raster::BitmapPtr working = panel->workingData();

    tapButton(*panel, "Apply");
    // The panel does not close itself on Apply, so the same instance can still report a Discard.
    tapButton(*panel, "Discard");
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].type, ToolDialogEvent::APPLY);
    EXPECT_EQ(outcomes[0].bitmap, working);
    EXPECT_EQ(outcomes[1].type, ToolDialogEvent::DISCARD);
    EXPECT_EQ(display->bitmapData(), photo);
    EXPECT_EQ(clickAnimations(*stage), 0);
}

TEST_F(SidePanel, TakesEveryPressAndHearsTheOutcomeKeys) {
    int pressesBeneath = 0;
    // The host is the panel's parent, so a press that bubbled out of the panel would be counted
    // here.
    host->addEventListener(platform::events::MouseEvent::MOUSE_DOWN,
                           [&](platform::events::Event&) { ++pressesBeneath; });
    auto panel = openPanel();
    stage->pressPointer(centreOf(*panel->bg()));
    stage->releasePointer(centreOf(*panel->bg()));
    EXPECT_EQ(pressesBeneath, 0);

    stage->pressKey(Qt::Key_Escape);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, ToolDialogEvent::DISCARD);
}

} // namespace
} // namespace dialog_tests
