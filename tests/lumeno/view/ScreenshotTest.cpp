#include "lumeno/data/ToolTypes.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/BitmapView.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/ScreenshotsOnScreens.h"

#include <QImage>

// Renders the workspace as the user sees it into the build tree's screenshots/ folder, to look
// at: the welcome art, a photo with the menus, the dropdown, crop mode and circle mode, on a
// desktop window and on a narrow phone screen.
namespace workspace {
namespace {

using lumeno::view::ImageView;

class Screenshots : public screenshot::OnEachScreen {};

// Each step shows on screen: every shot differs from the one before it.
TEST_P(Screenshots, OfTheWorkspace) {
    h.clock.advance(2000);
    const QImage welcome = shoot("welcome");

    h.model().addBitmap(landscape(1020, 680));
    h.clock.advance(700);
    const QImage photo = shoot("photo");
    EXPECT_TRUE(photo != welcome) << "the photo does not show";

    lumeno::view::ToolsMenu& menu = *h.mainView().toolsMenu();
    h.tap(centreOf(*menu.button(lumeno::data::ToolTypes::ADV_EFFECTS)));
    h.clock.advance(700);
    EXPECT_TRUE(shoot("dropdown") != photo) << "the dropdown does not show";
    menu.showDropdown(false);
    h.clock.advance(700);

    // The crop and brush tools slide the menus away while they work.
    h.mainView().showMenus(false);
    h.stage->movePointer({-1, -1});
    h.clock.advance(700);
    ImageView& image = *h.mainView().imageView();
    const QImage withoutMenus = platform::host::OffscreenRenderer::render(*h.stage);
    image.setMode(ImageView::CROP_MODE);
    const QImage crop = shoot("crop");
    EXPECT_TRUE(crop != withoutMenus) << "the crop overlay does not show";

    image.setMode(ImageView::CIRCLE_MODE);
    const QRectF shown = image.bitmap()->bounds(nullptr);
    for (double share : {0.3, 0.45, 0.6})
        h.tap({shown.left() + shown.width() * share, shown.top() + shown.height() * share});
    h.stage->movePointer({-1, -1});
    h.clock.advance(500);
    ASSERT_EQ(image.circleList().size(), 3u);
    EXPECT_TRUE(shoot("circle") != crop) << "the marks do not show";
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
