/*
 * Taps the tools menu with the pointer and reads the outcome where it lands: the model's current
 * tool, the analytics reports, the click animations on the stage and the positions of both menus.
 * A tap takes effect at once, while slides and scaling follow the harness clock, so tests advance
 * it before they read a resting position. Two further fixtures use a narrow and a short window to
 * make the bar's row and the dropdown's rows overflow.
 */
#include "lumeno/data/ToolTypes.h"
#include "lumeno/panels/DropdownPanel.h"
#include "lumeno/renderers/SimpleRenderer.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/ScrollPane.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/Screenshot.h"

#include <cmath>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::panels::DropdownPanel;

class ToolsMenuTaps : public Workspace {
protected:
    ToolsMenuTaps() { showMenus(); }

    void tapTool(const std::string& id) { tap(*toolsMenu().button(id)); }
    // Opens the dropdown by its button and lets the transition end, so rows stand at their final
    // places when a test taps them. It needs a photo first, since the dimmed menu ignores taps.
    void openDropdown() {
        tapTool(ToolTypes::ADV_EFFECTS);
        h.clock.advance(700);
    }
    // Finds a row by its label in the dropdown that is open now. The reference points into that
    // panel's own list, so use it before the panel goes away.
    const lumeno::renderers::SimpleRenderer& row(const std::string& label) {
        for (const auto& row : toolsMenu().dropdown()->rows()) {
            if (row->label() == label)
                return *row;
        }
        // Throwing ends the test with the missing label in the message, where returning nothing
        // would leave the caller without a row to tap.
        throw std::runtime_error("no row " + label);
    }
};

TEST_F(ToolsMenuTaps, BeforeAPhotoTheMenuIsDimmedAndTapsDoNothing) {
    // This has to be a copy: reports() returns the live list, and a reference would compare that
    // list with itself.
    const std::vector<std::string> before = reports();
    EXPECT_DOUBLE_EQ(toolsMenu().alpha(), 0.3);
    for (const char* id : {ToolTypes::CROP, ToolTypes::ADV_EFFECTS, ToolTypes::EFFECTS})
        tapTool(id);
    EXPECT_EQ(reports(), before);
    EXPECT_FALSE(toolsMenu().dropdownOpen());
    EXPECT_EQ(clickAnimations(*h.stage), 0);
    EXPECT_FALSE(h.model().currentTool());
}

TEST_F(ToolsMenuTaps, AdvancedOpensTheDropdownWithoutFeedbackAndSlidesTheBottomMenuOut) {
    addPhoto();
    const std::vector<std::string> before = reports();
    tapTool(ToolTypes::ADV_EFFECTS);
    ASSERT_TRUE(toolsMenu().dropdownOpen());
    const std::shared_ptr<DropdownPanel> dropdown = toolsMenu().dropdown();
    EXPECT_EQ(clickAnimations(*h.stage), 0);
    EXPECT_EQ(reports(), before);
    EXPECT_FALSE(h.model().currentTool());
    // Read before the clock moves, so this is the scale the transition starts from; after 700 ms
    // it must be 1.
    EXPECT_DOUBLE_EQ(dropdown->scaleX(), 0.85);
    EXPECT_TRUE(dropdown->transitionRunning());

    h.clock.advance(700);
    // A y equal to the stage height puts the bottom menu just below the visible area.
    EXPECT_DOUBLE_EQ(saveMenu().y(), 768);
    EXPECT_DOUBLE_EQ(dropdown->scaleX(), 1);
    EXPECT_FALSE(dropdown->transitionRunning());
    EXPECT_DOUBLE_EQ(dropdown->x(), toolsMenu().button(ToolTypes::ADV_EFFECTS)->x() + 15);
    EXPECT_DOUBLE_EQ(dropdown->y(), toolsMenu().bg()->height() - 5);

    // A second tap on the same button must neither close the dropdown nor build another, hence the
    // comparison of the pointers.
    tapTool(ToolTypes::ADV_EFFECTS);
    EXPECT_EQ(toolsMenu().dropdown(), dropdown);
}

TEST_F(ToolsMenuTaps, ATapBelowTheBarClosesTheDropdownAndBringsTheBottomMenuBack) {
    addPhoto();
    openDropdown();
    h.tap({900, 500});
    EXPECT_FALSE(toolsMenu().dropdownOpen());
    EXPECT_EQ(clickAnimations(*h.stage), 0);
    h.clock.advance(700);
    // At rest the menu reaches two pixels below the stage: a menu 60 high would stand at y = 710
    // and end at 770.
    EXPECT_DOUBLE_EQ(saveMenu().y(), 768 - saveMenu().menuHeight() + 2);
}

// Each menu keeps its own state through a resize: the open dropdown keeps the bottom menu away.
TEST_F(ToolsMenuTaps, AResizeWithTheDropdownOpenLeavesTheBottomMenuAway) {
    addPhoto();
    openDropdown();
    h.stage->resize(900, 700);
    h.clock.advance(700);
    // 700 is the new stage height, so the menu must follow the lower edge and not stay at the old
    // 768.
    EXPECT_DOUBLE_EQ(saveMenu().y(), 700);
    EXPECT_GT(toolsMenu().y() + toolsMenu().menuHeight(), 0) << "the bar stays on screen";

    toolsMenu().showDropdown(false);
    h.clock.advance(700);
    EXPECT_DOUBLE_EQ(saveMenu().y(), 700 - saveMenu().menuHeight() + 2);
}

TEST_F(ToolsMenuTaps, AnotherButtonClosesTheDropdownAndChoosesItsTool) {
    addPhoto();
    openDropdown();
    tapTool(ToolTypes::CROP);
    EXPECT_FALSE(toolsMenu().dropdownOpen());
    // Only the tap on the crop button counts here, since opening the dropdown gives no click
    // animation.
    EXPECT_EQ(clickAnimations(*h.stage), 1);
    EXPECT_EQ(reports().back(), "page crop");
    EXPECT_EQ(h.model().currentTool(), ToolTypes::CROP);
}

TEST_F(ToolsMenuTaps, ADropdownRowChoosesItsTool) {
    addPhoto();
    openDropdown();
    tap(row(ToolTypes::VINTAGE));
    EXPECT_FALSE(toolsMenu().dropdownOpen());
    EXPECT_EQ(clickAnimations(*h.stage), 1);
    EXPECT_EQ(reports().back(), "page Vintage");
    EXPECT_EQ(h.model().currentTool(), ToolTypes::VINTAGE);
}

TEST_F(ToolsMenuTaps, EveryButtonChoosesItsOwnTool) {
    addPhoto();
    for (const char* id : {ToolTypes::EFFECTS, ToolTypes::CROP, ToolTypes::ROTATE, ToolTypes::BRIGHTNESS,
                           ToolTypes::COLOR, ToolTypes::RED_EYE, ToolTypes::BLEMISH}) {
        SCOPED_TRACE(id);
        // From the second pass on another tool is already current, so this also covers going
        // straight from one tool to the next.
        tapTool(id);
        EXPECT_EQ(reports().back(), std::string("page ") + id);
        EXPECT_EQ(h.model().currentTool(), id);
    }
}

TEST_F(ToolsMenuTaps, TheLastRowHasNoDividerButTheSameTapArea) {
    addPhoto();
    openDropdown();
    const auto& rows = toolsMenu().dropdown()->rows();
    ASSERT_EQ(rows.size(), 5u);
    // Writing i + 1 < size leaves out the last row without subtracting from an unsigned size,
    // which would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_TRUE(rows[i]->showDivider());
    EXPECT_FALSE(rows.back()->showDivider());
    EXPECT_DOUBLE_EQ(rows.back()->height(), rows.front()->height());
    EXPECT_DOUBLE_EQ(rows.back()->width(), rows.front()->width());
    tap(row(ToolTypes::CHANNELS));
    EXPECT_EQ(h.model().currentTool(), ToolTypes::CHANNELS);
}

class NarrowScreen : public Workspace {
protected:
    NarrowScreen() : Workspace(480, 800) { showMenus(); }
};

// The row is wider than the screen and scrolls; a scroll bar below the bar would stand over the
// photo as a line.
TEST_F(NarrowScreen, NothingOfTheToolsMenuShowsBelowItsBar) {
    addPhoto(480, 800);
    h.clock.advance(700);
    // Without an overflowing row there would be nothing to scroll and the comparison below would
    // prove nothing.
    ASSERT_GT(toolsMenu().scrollPane()->maxScroll().x(), 0);
    const QImage shown = platform::host::OffscreenRenderer::render(*h.stage);
    // Hiding the whole menu gives the reference picture; what differs between the two renders was
    // drawn by the menu.
    toolsMenu().setVisible(false);
    const QImage without = platform::host::OffscreenRenderer::render(*h.stage);
    // The bar's own foot, with the row its edge is smoothed into.
    const int barFoot = static_cast<int>(std::ceil(toolsMenu().bg()->bounds(nullptr).bottom())) + 1;
    EXPECT_TRUE(screenshot::sameOutside(shown, without, QRect(0, 0, 480, barFoot)));
}

// At 300 high the five rows do not fit below the bar, which forces the dropdown to limit its
// height.
class ShortWindow : public Workspace {
protected:
    ShortWindow() : Workspace(1024, 300) {}
};

TEST_F(ShortWindow, TheDropdownTakesTheHeightThereIsAndItsRowsScroll) {
    showMenus();
    addPhoto();
    toolsMenu().showDropdown(true);
    const DropdownPanel& dropdown = *toolsMenu().dropdown();
    // The background leaves 25 below the bar's height, and the pane is 15 shorter again. With a
    // view 300 high and a bar 60 high that gives 215 and 200.
    const double available = toolsMenu().viewHeight() - toolsMenu().bg()->height() - 25;
    EXPECT_DOUBLE_EQ(dropdown.background()->height(), available);
    EXPECT_DOUBLE_EQ(dropdown.scrollPane()->paneHeight(), available - 15);
    EXPECT_GT(dropdown.scrollPane()->maxScroll().y(), 0);
}

} // namespace
} // namespace workspace
