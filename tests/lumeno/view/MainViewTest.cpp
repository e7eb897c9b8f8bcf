#include "kit/dialogs/DialogManager.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/events/DragEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/events/MouseEvent.h"

#include <cmath>
#include <set>

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::events::DragEvent;
using lumeno::events::ToolDialogEvent;
using lumeno::view::AbstractView;
using lumeno::view::MainView;
using platform::events::Event;
using platform::events::MouseEvent;

struct ViewScaleCase {
    int width;
    int height;
    double dpi;
    double viewScale;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; without it a failing
// case would be printed as raw bytes.
void PrintTo(const ViewScaleCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << " at " << c.dpi << " dpi";
}

class ViewScale : public testing::TestWithParam<ViewScaleCase> {};

TEST_P(ViewScale, ComesFromTheScreenDensityAndItsLargerSide) {
    const ViewScaleCase& c = GetParam();
    // Building the harness is what brings the static viewScale to this screen's value, so it has
    // to come before the checks.
    AppHarness h(c.width, c.height, c.dpi);
    EXPECT_NEAR(MainView::viewScale, c.viewScale, 1e-12);
    EXPECT_NEAR(h.mainView().toolsMenu()->scaleX(), c.viewScale, 1e-12);
    EXPECT_NEAR(h.mainView().saveMenu()->scaleY(), c.viewScale, 1e-12);
}

// The last three rows are the mean of dpi / 160 and the larger side / 1024: for 960 x 640 at 326
// dpi, (2.0375 + 0.9375) / 2 = 1.4875. The 480 x 320 row lies 0.15 above its mean of 0.734375. The
// two 1024-wide rows show that the smaller side plays no part.
INSTANTIATE_TEST_SUITE_P(Screens, ViewScale,
                         testing::Values(ViewScaleCase{480, 320, 160, 0.884375},
                                         ViewScaleCase{1024, 600, 169, 1.028125},
                                         ViewScaleCase{1024, 768, 132, 0.9125},
                                         ViewScaleCase{960, 640, 326, 1.4875}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so the density is rounded to a whole number:
                             // 1024x600At169Dpi.
                             const ViewScaleCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "At" +
                                    std::to_string(std::lround(c.dpi)) + "Dpi";
                         });

// A 300 × 200 stand-in dialog whose whole face is its move handle.
class TestTool : public AbstractView {
public:
    TestTool() {
        graphics().beginFill(0x336699);
        graphics().drawRect(0, 0, 300, 200);
        graphics().endFill();
        addEventListener(MouseEvent::MOUSE_DOWN,
                         [this](Event&) { dispatchEvent(DragEvent(DragEvent::START_DRAG)); });
        addEventListener(MouseEvent::MOUSE_UP,
                         [this](Event&) { dispatchEvent(DragEvent(DragEvent::STOP_DRAG)); });
    }
    // Records the size after the base class has handled it, in the view's own units before
    // scaling, so a test can see what the host asked for.
    void setSize(double width, double height) override {
        AbstractView::setSize(width, height);
        sizes.emplace_back(viewWidth(), viewHeight());
    }
    std::vector<std::pair<int, int>> sizes;
};

// Every hosting rule at view scale 1 and at 1.5, where whatever should follow the scale shows
// whether it does. The window is 1024 × 768 either way; the screen's density sets the scale.
class ToolHosting : public Workspace, public testing::WithParamInterface<double> {
protected:
    // Solves the scale for the density: with a larger side of 1024, scale = (dpi / 160 + 1) / 2.
    // Scale 1 needs 160 dpi and scale 1.5 needs 320.
    ToolHosting() : Workspace(1024, 768, (2 * GetParam() - 1) * 160) {
        // An id outside hostable yields null, which the view treats as having no tool. The set is
        // read at each call, after the members have been initialised.
        mainView().setToolBuilderForTesting([this](const std::string& id) -> std::shared_ptr<AbstractView> {
            if (!hostable.count(id))
                return nullptr;
            return std::make_shared<TestTool>();
        });
        showMenus();
        // Tools need a photo: without one showTool does nothing, as MainViewWithoutPhoto checks.
        addPhoto();
    }

    // Returns the tool at rest, since 600 ms covers the slide-in. The id must be one of hostable,
    // because currentTool is dereferenced without a check.
    AbstractView& open(const std::string& id) {
        h.model().setCurrentTool(id);
        h.clock.advance(600);
        return *mainView().currentTool();
    }
    void discard() { mainView().currentTool()->dispatchEvent(ToolDialogEvent(ToolDialogEvent::DISCARD)); }
    void dragTool(QPointF by) {
        // The grip is 10 units inside the tool's corner, so at scale 1.5 it lies 15 stage pixels
        // in and still on the drawn face. The offset itself is in stage pixels and is not scaled.
        const QPointF from = mainView().currentTool()->localToGlobal({10, 10});
        drag(from, from + by);
    }

    std::set<std::string> hostable{ToolTypes::BRIGHTNESS, ToolTypes::COLOR, ToolTypes::CROP,
                                   ToolTypes::EFFECTS};
};

TEST_P(ToolHosting, ADialogSlidesInToTheBottomLeftWhileTheMenusSlideOut) {
    h.model().setCurrentTool(ToolTypes::BRIGHTNESS);
    AbstractView& tool = *mainView().currentTool();
    ASSERT_DOUBLE_EQ(MainView::viewScale, GetParam());
    // The tool is hosted as soon as the id is set, and waits 100 pixels beyond the left edge: x is
    // -400 at scale 1 and -550 at scale 1.5.
    EXPECT_NEAR(tool.x(), -300 * GetParam() - 100, 1e-9);
    EXPECT_NEAR(tool.y(), 768 - 200 * GetParam() - MainView::PADDING, 1e-9);
    EXPECT_FALSE(mainView().menusVisible());

    h.clock.advance(600);
    EXPECT_DOUBLE_EQ(tool.x(), MainView::PADDING);
    EXPECT_LE(toolsMenu().bounds(nullptr).bottom(), 0);
    EXPECT_DOUBLE_EQ(saveMenu().y(), 768);
    EXPECT_EQ(mainView().getChildIndex(tool), mainView().numChildren() - 1);
}

// A strip of the bar's foot stayed over the top of the photo and took its taps.
TEST_P(ToolHosting, WhileAToolIsOpenNoStripOfTheToolsMenuShowsOrTakesTaps) {
    open(ToolTypes::BRIGHTNESS);
    // The first size equals the current window; the second is narrower and taller, so the menu has
    // to be parked again for a new layout while the tool stays open.
    for (const QSize window : {QSize(1024, 768), QSize(480, 800)}) {
        SCOPED_TRACE(window.width());
        h.stage->resize(window.width(), window.height());
        h.clock.advance(700);
        ASSERT_TRUE(mainView().currentTool());
        EXPECT_LE(toolsMenu().bounds(nullptr).bottom(), 0);
        for (double x = 0.5; x < window.width(); x += 7) {
            // Probes the top pixel row every 7 pixels. A hit on something inside the menu counts
            // as much as one on the menu itself.
            const platform::display::DisplayObject* hit = h.stage->objectUnderPoint({x, 0.5});
            ASSERT_FALSE(hit == &toolsMenu() || (hit && toolsMenu().contains(*hit))) << "at x " << x;
        }
    }
}

TEST_P(ToolHosting, ADraggedDialogReopensWhereItWasLeftPulledInOnlyAtTheRightAndBottom) {
    open(ToolTypes::BRIGHTNESS);
    // Subtracting the current position turns the wanted place into an offset, so the dialog lands
    // on (200, 300) at either scale.
    dragTool(QPointF(200, 300) - mainView().currentTool()->position());
    ASSERT_EQ(mainView().currentTool()->position(), QPointF(200, 300));
    discard();
    EXPECT_EQ(mainView().previousToolPoint(), QPointF(200, 300));

    // The remembered point belongs to the view and not to one tool: a different tool opens where
    // the first was left.
    EXPECT_EQ(open(ToolTypes::COLOR).position(), QPointF(200, 300));
    dragTool({1000, 1000});
    const QPointF farCorner = mainView().currentTool()->position();
    discard();
    const QPointF reopened = open(ToolTypes::BRIGHTNESS).position();
    EXPECT_NEAR(reopened.x(), 1024 - 300 * GetParam(), 1e-9);
    EXPECT_NEAR(reopened.y(), 768 - 200 * GetParam(), 1e-9);
    // The drag itself may leave the dialog partly outside the window; the pull to 1024 - 300 *
    // scale (724 or 574) happens on reopening.
    EXPECT_GT(farCorner.x(), 1024 - 300 * GetParam());
}

TEST_P(ToolHosting, ADialogClosedBeforeItMovedLeavesNothingToRemember) {
    open(ToolTypes::BRIGHTNESS);
    discard();
    EXPECT_FALSE(mainView().previousToolPoint());
    h.model().setCurrentTool(ToolTypes::COLOR);
    EXPECT_NEAR(mainView().currentTool()->x(), -300 * GetParam() - 100, 1e-9);

    h.clock.advance(600);
    dragTool({100, -100});
    discard();
    const std::optional<QPointF> remembered = mainView().previousToolPoint();
    open(ToolTypes::BRIGHTNESS);
    EXPECT_EQ(mainView().currentTool()->position(), *remembered);
    // Back at the resting x, the dialog counts as not moved even though its y still differs, so
    // the earlier point survives the close.
    mainView().currentTool()->setX(MainView::PADDING);
    discard();
    EXPECT_EQ(mainView().previousToolPoint(), remembered);
}

TEST_P(ToolHosting, TheSidePanelSlidesInFromTheRightAndIsNeverRemembered) {
    h.model().setCurrentTool(ToolTypes::EFFECTS);
    auto& panel = static_cast<TestTool&>(*mainView().currentTool());
    EXPECT_DOUBLE_EQ(panel.x(), 1024);
    // The panel is sized in unscaled units so that it fills the window once scaled: 768 high at
    // scale 1, 512 at scale 1.5.
    EXPECT_EQ(panel.sizes.back(), std::make_pair(MainView::PANEL_WIDTH, int(768 / GetParam())));
    h.clock.advance(600);
    EXPECT_NEAR(panel.x(), 1024 - MainView::PANEL_WIDTH * GetParam(), 1e-9);
    discard();
    EXPECT_FALSE(mainView().previousToolPoint());
}

TEST_P(ToolHosting, AResizeDuringADragEndsItAndPullsTheDialogBackIntoRange) {
    AbstractView& tool = open(ToolTypes::BRIGHTNESS);
    const QPointF grip = tool.localToGlobal({10, 10});
    h.stage->movePointer(grip);
    h.stage->pressPointer(grip);
    // The pointer stays pressed far above the window, so the resize arrives in mid-drag and the
    // dialog has to end at its upper limit.
    h.stage->movePointer(grip + QPointF(900, -800));
    ASSERT_EQ(h.stage->draggedObject(), &tool);
    // The tools menu as laid out before the resize.
    const double menuHeight = toolsMenu().menuHeight();

    h.stage->resize(800, 500);
    EXPECT_EQ(h.stage->draggedObject(), nullptr);
    const QRectF range = mainView().toolDragRectangle();
    EXPECT_LE(tool.x(), range.right());
    EXPECT_GE(tool.x(), -MainView::PADDING);
    EXPECT_LE(tool.y(), range.bottom());
    EXPECT_DOUBLE_EQ(tool.y(), -MainView::PADDING + menuHeight);
    h.stage->releasePointer(grip);
}

TEST_P(ToolHosting, AResizeClosesTheCropToolAndReturnsToNormalModeKeepingTheHistory) {
    open(ToolTypes::CROP);
    imageView().setMode(lumeno::view::ImageView::CROP_MODE);
    h.stage->resize(900, 700);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(imageView().mode(), lumeno::view::ImageView::NORMAL_MODE);
    // The one entry is the photo added by the fixture: closing the crop tool this way adds no edit
    // and drops nothing.
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_TRUE(mainView().menusVisible());
}

TEST_P(ToolHosting, AResizeKeepsOtherToolsOpen) {
    AbstractView& tool = open(ToolTypes::BRIGHTNESS);
    h.stage->resize(900, 700);
    EXPECT_EQ(mainView().currentTool().get(), &tool);
}

TEST_P(ToolHosting, AnIdWithoutAToolClosesTheOpenOneAndBringsTheMenusBack) {
    open(ToolTypes::BRIGHTNESS);
    h.model().setCurrentTool("no such tool");
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_TRUE(mainView().menusVisible());
}

TEST_P(ToolHosting, ModalDialogsCoverTheWorkspaceAndFollowItsSize) {
    auto dialog = std::make_shared<TestTool>();
    dialogs::DialogManager::showDialog(dialog);
    EXPECT_DOUBLE_EQ(dialog->scaleX(), MainView::viewScale);
    AbstractView& tool = open(ToolTypes::BRIGHTNESS);
    // The tool was opened after the dialog, yet it must go in beneath the overlay, or it would lie
    // over a modal dialog.
    EXPECT_LT(mainView().getChildIndex(tool), mainView().getChildIndex(*dialogs::DialogManager::overlay()));
    EXPECT_EQ(mainView().getChildIndex(*dialog), mainView().numChildren() - 1);

    h.stage->resize(800, 600);
    EXPECT_EQ(dialogs::DialogManager::viewWidth(), 800);
    EXPECT_EQ(dialogs::DialogManager::viewHeight(), 600);
    EXPECT_DOUBLE_EQ(dialogs::DialogManager::scale(), MainView::viewScale);
    dialogs::DialogManager::removeDialogs();
}

INSTANTIATE_TEST_SUITE_P(Scales, ToolHosting, testing::Values(1.0, 1.5),
                         [](const testing::TestParamInfo<double>& info) {
                             // A dot is not allowed in a case name, so 1.5 is spelled out.
                             return info.param == 1.0 ? std::string("One") : std::string("OneAndAHalf");
                         });

TEST(MainViewWithoutPhoto, ShowingAToolDoesNothingNotEvenClosingTheDropdown) {
    AppHarness h;
    // Lets the menus finish sliding in first, so the open dropdown is the one thing showTool could
    // disturb.
    h.clock.advance(2000);
    h.mainView().toolsMenu()->showDropdown(true);
    h.mainView().showTool(std::string(ToolTypes::CROP));
    EXPECT_TRUE(h.mainView().toolsMenu()->dropdownOpen());
    EXPECT_EQ(h.mainView().currentTool(), nullptr);
}

TEST(MainViewStart, MenusWaitOffScreenAndSlideInOneSecondLater) {
    AppHarness h;
    lumeno::view::MainView& view = h.mainView();
    const double toolsHeight = view.toolsMenu()->menuHeight();
    const double saveHeight = view.saveMenu()->menuHeight();
    EXPECT_GT(toolsHeight, 0);
    EXPECT_GT(saveHeight, 0);
    EXPECT_LE(view.toolsMenu()->bounds(nullptr).bottom(), 0);
    EXPECT_DOUBLE_EQ(view.saveMenu()->y(), 768);

    // One second of waiting plus 600 ms of sliding. At rest the tools menu reaches 5 pixels above
    // the window and the save menu 2 pixels below it.
    h.clock.advance(1000 + 600);
    EXPECT_DOUBLE_EQ(view.toolsMenu()->y(), -5);
    EXPECT_DOUBLE_EQ(view.saveMenu()->y(), 768 - saveHeight + 2);
}

// A window manager often settles the window's size just after it opens, while the menus slide.
TEST(MainViewStart, AResizeDuringTheSlideInLandsTheMenusAtTheNewEdges) {
    AppHarness h;
    lumeno::view::MainView& view = h.mainView();
    h.clock.advance(1000 + 300);
    // Arrives 300 ms into the slide, when the menus are still heading for the old edges; the lower
    // one must end at 700 and not at 768.
    h.stage->resize(1024, 700);
    h.clock.advance(600);
    EXPECT_DOUBLE_EQ(view.toolsMenu()->y(), -5);
    EXPECT_DOUBLE_EQ(view.saveMenu()->y(), 700 - view.saveMenu()->menuHeight() + 2);
}

} // namespace
} // namespace workspace
