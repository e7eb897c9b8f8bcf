#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/BitmapView.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/ScreenshotsOnScreens.h"

#include <QImage>

// Renders the workspace as the user sees it into the build tree's screenshots/ folder, to look
// at: the welcome art, a photo with the menus, the dropdown, crop mode and circle mode, and a
// comparison with the photo as opened and with the picture before a tool, on a desktop window
// and on a narrow phone screen.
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

// The photo in grey, an edit that shows at a glance.
raster::BitmapPtr greyed(const raster::BitmapData& photo) {
    auto grey = std::make_shared<raster::BitmapData>(photo);
    for (int y = 0; y < grey->height(); ++y) {
        std::uint32_t* row = grey->row(y);
        for (int x = 0; x < grey->width(); ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t level = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
            row[x] = (p & 0xFF000000) | level << 16 | level << 8 | level;
        }
    }
    grey->markChanged();
    return grey;
}

// An edited photo, then held to see it as it was opened, then inside a tool held to see it
// before the tool.
TEST_P(Screenshots, OfAComparison) {
    h.clock.advance(2000);
    const raster::BitmapPtr photo = landscape(1020, 680);
    h.model().addBitmap(photo);
    h.model().addBitmap(greyed(*photo));
    h.clock.advance(700);
    const QImage edited = shoot("edited");

    const QPointF middle(h.stage->stageWidth() / 2.0, h.stage->stageHeight() / 2.0);
    h.stage->movePointer(middle);
    h.stage->pressPointer(middle);
    h.clock.advance(450);
    const QImage original = shoot("compare-original");
    EXPECT_TRUE(original != edited) << "the original does not show";
    h.stage->releasePointer(middle);

    h.model().setCurrentTool(lumeno::data::ToolTypes::BRIGHTNESS);
    h.clock.advance(700);
    auto& tool = dynamic_cast<lumeno::dialogs::BrightnessDialog&>(*h.mainView().currentTool());
    const QPointF slider = centreOf(*tool.brightnessSlider());
    stage_helpers::drag(*h.stage, h.clock, slider, slider + QPointF(tool.brightnessSlider()->width() / 3, 0));
    h.clock.advance(500);
    const QImage preview = shoot("brightness");
    h.stage->pressKey(ImageView::COMPARE_KEY);
    EXPECT_TRUE(shoot("compare-before") != preview) << "the picture before the tool does not show";
    h.stage->releaseKey(ImageView::COMPARE_KEY);
    EXPECT_TRUE(platform::host::OffscreenRenderer::render(*h.stage) == preview)
        << "the preview does not come back";
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace workspace
