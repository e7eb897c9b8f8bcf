#include "lumeno/data/ToolTypes.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/BitmapView.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the workspace as the user sees it into the build tree's screenshots/ folder, to look
// at: the welcome art, a photo with the menus, the dropdown, crop mode and circle mode, on a
// desktop window and on a narrow phone screen.
namespace workspace {
namespace {

using lumeno::view::ImageView;

class Screenshots : public screenshot::OnEachScreen {};

TEST_P(Screenshots, OfTheWorkspace) {
    h.clock.advance(2000);
    shoot("welcome");

    h.model().addBitmap(landscape(1020, 680));
    h.clock.advance(700);
    shoot("photo");

    lumeno::view::ToolsMenu& menu = *h.mainView().toolsMenu();
    h.tap(centreOf(*menu.button(lumeno::data::ToolTypes::ADV_EFFECTS)));
    h.clock.advance(700);
    shoot("dropdown");
    menu.showDropdown(false);
    h.clock.advance(700);

    // The crop and brush tools slide the menus away while they work.
    h.mainView().showMenus(false);
    h.stage->movePointer({-1, -1});
    h.clock.advance(700);
    ImageView& image = *h.mainView().imageView();
    image.setMode(ImageView::CROP_MODE);
    shoot("crop");

    image.setMode(ImageView::CIRCLE_MODE);
    const QRectF photo = image.bitmap()->bounds(nullptr);
    for (double share : {0.3, 0.45, 0.6})
        h.tap({photo.left() + photo.width() * share, photo.top() + photo.height() * share});
    h.stage->movePointer({-1, -1});
    h.clock.advance(500);
    shoot("circle");
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
