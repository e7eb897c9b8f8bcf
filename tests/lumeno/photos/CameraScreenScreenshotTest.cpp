#include "lumeno/photos/CameraScreen.h"
#include "platform/services/photo/ImageBitmap.h"
#include "platform/services/photo/PhotoFixtures.h"
#include "support/ScreenshotsOnScreens.h"

// Renders the camera capture screen with a fake frame over the application into the build tree's
// screenshots/ folder, to look at, on a desktop window and on a phone screen.
namespace lumeno::photos {
namespace {

class CameraScreenScreenshots : public screenshot::OnEachScreen {};

TEST_P(CameraScreenScreenshots, PreviewWithTheShutterCancelAndSwitch) {
    h.clock.advance(2000);
    auto screen = std::make_shared<CameraScreen>();
    screen->setSwitchable(true);
    h.stage->addChild(screen);
    screen->setSize(h.stage->stageWidth(), h.stage->stageHeight());
    const QImage frame = photo_fixtures::quarters(640, 480, 0x2E5C9A, 0xF2B87A, 0x4E7A3A, 0xC8D0D8);
    screen->showFrame(platform::services::ImageBitmap::fromImage(frame));
    shoot("camera-screen");
    h.stage->removeChild(*screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraScreenScreenshots, testing::ValuesIn(screenshot::SCREENS),
                         screenshot::screenLabel);

} // namespace
} // namespace lumeno::photos
