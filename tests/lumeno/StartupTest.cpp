#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/WelcomeView.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using lumeno::events::ToolDialogEvent;

namespace {
raster::BitmapPtr photo() {
    return std::make_shared<raster::BitmapData>(40, 30, false, 0xFF808080);
}
} // namespace

TEST(Startup, StartsTheContextAndMediatesEveryWorkspaceView) {
    AppHarness h;
    lumeno::MainContext& context = h.app->mainContext();
    ASSERT_TRUE(context.started());
    lumeno::MediatorMap& mediators = *context.mediatorMap();
    EXPECT_TRUE(mediators.hasMediator(h.mainView()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().imageView()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().toolsMenu()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().saveMenu()));
    EXPECT_FALSE(mediators.hasMediator(*h.mainView().welcomeView()));
    ASSERT_FALSE(h.analytics->reports.empty());
    EXPECT_EQ(h.analytics->reports.back(), "page home");
}

TEST(Startup, StacksTheWorkspaceInDisplayOrder) {
    AppHarness h;
    lumeno::view::MainView& view = h.mainView();
    EXPECT_EQ(view.getChildIndex(*view.welcomeView()), 0);
    EXPECT_EQ(view.getChildIndex(*view.imageView()), 1);
    EXPECT_EQ(view.getChildIndex(*view.toolsMenu()), 2);
    EXPECT_EQ(view.getChildIndex(*view.saveMenu()), 3);
}

TEST(Startup, ShowsTheMenusOneSecondLaterAndDimsTheToolsMenuWithoutAPhoto) {
    AppHarness h;
    EXPECT_FALSE(h.mainView().menusVisible());
    EXPECT_FALSE(h.mainView().saveMenu()->isVisible());
    EXPECT_DOUBLE_EQ(h.mainView().toolsMenu()->alpha(), 0.3);
    EXPECT_FALSE(h.mainView().toolsMenu()->takesInput());

    h.clock.advance(980);
    EXPECT_FALSE(h.mainView().menusVisible());
    h.clock.advance(40);
    EXPECT_TRUE(h.mainView().menusVisible());
    EXPECT_TRUE(h.mainView().saveMenu()->isVisible());
}

TEST(Startup, TheFirstPhotoHidesTheWelcomeArtAndEnablesTheToolsMenu) {
    AppHarness h;
    raster::BitmapPtr first = photo();
    h.model().addBitmap(first);
    EXPECT_FALSE(h.mainView().welcomeView()->isVisible());
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), first);
    EXPECT_DOUBLE_EQ(h.mainView().toolsMenu()->alpha(), 1.0);
    EXPECT_TRUE(h.mainView().toolsMenu()->takesInput());
}

TEST(Startup, ApplyAddsTheBitmapAndClearsTheTool) {
    AppHarness h;
    h.model().addBitmap(photo());
    h.model().setCurrentTool("brightness");
    raster::BitmapPtr edited = photo();

    h.mainView().dispatchEvent(ToolDialogEvent(ToolDialogEvent::APPLY, edited));
    EXPECT_EQ(h.model().currentBitmap(), edited);
    EXPECT_EQ(h.model().historyIndex(), 1);
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), edited);
}

TEST(Startup, DiscardClearsTheToolAndKeepsTheHistory) {
    AppHarness h;
    raster::BitmapPtr original = photo();
    h.model().addBitmap(original);
    h.model().setCurrentTool("color");

    h.mainView().dispatchEvent(ToolDialogEvent(ToolDialogEvent::DISCARD));
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(h.model().currentBitmap(), original);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
}
