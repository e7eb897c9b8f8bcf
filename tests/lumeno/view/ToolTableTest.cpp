/*
 * Checks the tools from three sides: the order in which the bar and the dropdown offer them, the
 * rows of the table itself, and the view that appears once the model is given a tool's id. The
 * hosting test runs once for each case, always on a fresh 1024 by 768 workspace with a photo, and
 * sets the tool through the model instead of tapping a button. The clock must run before positions
 * are read, because menus and tools move into place over time.
 */
#include "lumeno/view/ToolTable.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/panels/DropdownPanel.h"
#include "lumeno/renderers/SimpleRenderer.h"
#include "lumeno/view/WorkspaceFixture.h"

#include <cctype>
#include <string>
#include <vector>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;

class ToolMenus : public Workspace {
protected:
    ToolMenus() { showMenus(); }
};

TEST_F(ToolMenus, OfferTheBarButtonsLeftToRightAndTheRestInTheDropdownTopToBottom) {
    // Starting below zero lets the first button stand at x = 0; after that each x must be strictly
    // greater, so two buttons at the same place fail too.
    double previousX = -1;
    for (const char* id : {ToolTypes::EFFECTS, ToolTypes::ADV_EFFECTS, ToolTypes::CROP, ToolTypes::ROTATE,
                           ToolTypes::BRIGHTNESS, ToolTypes::COLOR, ToolTypes::RED_EYE, ToolTypes::BLEMISH}) {
        SCOPED_TRACE(id);
        const auto button = toolsMenu().button(id);
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->x(), previousX);
        previousX = button->x();
    }

    toolsMenu().showDropdown(true);
    std::vector<std::string> labels;
    for (const auto& row : toolsMenu().dropdown()->rows())
        labels.push_back(row->label());
    EXPECT_EQ(labels,
              (std::vector<std::string>{ToolTypes::SHARPNESS_BLUR, ToolTypes::VINTAGE,
                                        ToolTypes::ADV_VIGNETTE, ToolTypes::ADV_SEPIA, ToolTypes::CHANNELS}));
}

struct HostingCase {
    const char* id;
    bool sidePanel;
    bool closesOnResize;
};

// The tool's id in letters and digits, which a test name can hold.
std::string nameOf(const HostingCase& c) {
    std::string name;
    for (const char* letter = c.id; *letter; ++letter) {
        // The cast matters because isalnum is undefined for a negative value, which a plain char
        // may hold.
        if (std::isalnum(static_cast<unsigned char>(*letter)))
            name += *letter;
    }
    return name;
}

void PrintTo(const HostingCase& c, std::ostream* os) {
    *os << nameOf(c);
}

class EveryTool : public Workspace, public testing::WithParamInterface<HostingCase> {
protected:
    EveryTool() {
        showMenus();
        addPhoto();
    }
};

TEST(ToolTable, EveryRowBuildsAToolExactlyWhenOneIsHosted) {
    // Comparing the two conditions checks both directions: a hosted row without a builder fails,
    // and so does a builder on a row with no host.
    for (const lumeno::view::ToolRow& row : lumeno::view::ToolTable::rows())
        EXPECT_EQ(row.build == nullptr, row.host == lumeno::view::ToolRow::Host::None) << row.id;
}

TEST_P(EveryTool, IsHostedAsItsKindAndOnlyGeometryToolsCloseOnAResize) {
    const HostingCase& c = GetParam();
    h.model().setCurrentTool(std::string(c.id));
    h.clock.advance(600);
    const std::shared_ptr<lumeno::view::AbstractView> tool = mainView().currentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(mainView().currentToolId(), c.id);
    // A side panel stands at the right edge at full height; a dialog comes in at the left.
    const double rightEdge = tool->x() + tool->width();
    // 1024 is the fixture's default stage width, so this position holds only before the resize
    // below.
    if (c.sidePanel)
        EXPECT_DOUBLE_EQ(rightEdge, 1024);
    else
        EXPECT_DOUBLE_EQ(tool->x(), lumeno::view::MainView::PADDING);

    h.stage->resize(900, 700);
    // View and model must agree: a tool that closes also clears the model's current tool, and one
    // that stays leaves it set.
    EXPECT_EQ(mainView().currentTool() == nullptr, c.closesOnResize);
    EXPECT_EQ(h.model().currentTool().has_value(), !c.closesOnResize);
}

// These are the seven bar buttons that choose a tool plus the five dropdown rows. ADV_EFFECTS is
// left out because its button opens the dropdown and sets no current tool.
INSTANTIATE_TEST_SUITE_P(
    Tools, EveryTool,
    testing::Values(
        HostingCase{ToolTypes::EFFECTS, true, false}, HostingCase{ToolTypes::CROP, false, true},
        HostingCase{ToolTypes::ROTATE, false, true}, HostingCase{ToolTypes::BRIGHTNESS, false, false},
        HostingCase{ToolTypes::COLOR, false, false}, HostingCase{ToolTypes::RED_EYE, false, true},
        HostingCase{ToolTypes::BLEMISH, false, true}, HostingCase{ToolTypes::SHARPNESS_BLUR, false, false},
        HostingCase{ToolTypes::VINTAGE, false, false}, HostingCase{ToolTypes::ADV_VIGNETTE, false, false},
        HostingCase{ToolTypes::ADV_SEPIA, false, false}, HostingCase{ToolTypes::CHANNELS, false, false}),
    [](const testing::TestParamInfo<HostingCase>& info) { return nameOf(info.param); });

} // namespace
} // namespace workspace
