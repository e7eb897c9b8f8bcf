#include "lumeno/photos/CameraCapture.h"
#include "kit/lib/utils/Devices.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/photos/CameraScreen.h"
#include "lumeno/photos/PhotoImport.h"
#include "platform/display/BitmapView.h"
#include "platform/host/OffscreenRenderer.h"
#include "platform/services/QtDeviceFacts.h"
#include "platform/services/photo/ImageBitmap.h"
#include "raster/ResampleBilinear.h"
#include "support/CameraSourceFake.h"

#include <functional>

// Photo on a device with cameras: the capture screen's preview, its still going through the
// import, and each way the screen closes without a photo.
namespace flows {
namespace {

using lumeno::photos::CameraCapture;
using lumeno::photos::CameraScreen;

// This computer, with a camera: the bottom menu is built with its photo button.
class WithCamera : public platform::services::QtDeviceFacts {
public:
    bool hasCamera() const override { return true; }
};

// Set before the application is made, since the bottom menu asks at its construction; the fake
// cameras are made first too, for the application's services.
struct CameraDevice {
    explicit CameraDevice(QStringList cameras)
        : camera(std::make_shared<CameraSourceFake>(std::move(cameras))) {
        lib::utils::Devices::setDeviceFacts(std::make_shared<WithCamera>());
    }
    ~CameraDevice() { lib::utils::Devices::setDeviceFacts(nullptr); }

    std::shared_ptr<CameraSourceFake> camera;
};

// Left half red, right half blue: shown the right way round, red is on the left.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0xFF, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0xFF));
    return image;
}

class CameraFlow : protected CameraDevice, public Flow {
protected:
    explicit CameraFlow(QStringList cameras = {QStringLiteral("Front")})
        : CameraDevice(std::move(cameras)),
          Flow(1024, 768, [this](lumeno::Services& services) { services.camera = camera; }) {}

    // The capture screen on the stage; none while it is closed.
    std::shared_ptr<CameraScreen> screen() {
        for (const auto& child : h.stage->children())
            if (auto shown = std::dynamic_pointer_cast<CameraScreen>(child))
                return shown;
        return nullptr;
    }
    void openScreen() {
        ASSERT_NE(saveMenu().photoButton()->stage(), nullptr);
        tap(*saveMenu().photoButton());
        ASSERT_NE(screen(), nullptr);
    }
    raster::BitmapPtr someEdit() {
        auto photo = std::make_shared<raster::BitmapData>(80, 60, false, 0xFF336699);
        h.model().addBitmap(photo);
        return photo;
    }
};

TEST_F(CameraFlow, PhotoShowsTheLivePreviewMirroredOverTheWholeWindow) {
    openScreen();
    EXPECT_EQ(camera->starts, std::vector<int>{0});
    EXPECT_EQ(reports().back(), "page loadCamera");
    EXPECT_EQ(screen()->stage(), h.stage.get());
    EXPECT_FALSE(screen()->switchButton()->isVisible());

    camera->showFrame(halves(64, 48));
    // 64 × 48 fitted to 1024 × 768 fills the window; above the bar, blue is now on the left.
    const QImage shown = platform::host::OffscreenRenderer::render(*h.stage);
    EXPECT_EQ(QColor(shown.pixel(256, 300)), QColor(0, 0, 0xFF));
    EXPECT_EQ(QColor(shown.pixel(768, 300)), QColor(0xFF, 0, 0));
    // The frame's own pixels are left as the camera gave them.
    EXPECT_EQ(screen()->preview()->bitmapData()->getPixel(0, 0), 0xFFFF0000u);
}

TEST_F(CameraFlow, TheShutterImportsTheStillUnmirroredAsTheOnlyHistoryEntry) {
    someEdit();
    someEdit();
    openScreen();
    const QImage still = quarters(1600, 1200);
    camera->setStill(still);
    tap(*screen()->shutter());

    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(camera->running(), -1);
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().loadCount, 1);
    // As an opened file would be: its shorter side brought down to 652 for this window.
    const raster::BitmapPtr imported = h.model().currentBitmap();
    ASSERT_EQ(imported->width(), 869);
    ASSERT_EQ(imported->height(), 652);
    const raster::BitmapPtr expected =
        raster::resampleBilinear(*platform::services::ImageBitmap::fromImage(still), 869, 652);
    EXPECT_TRUE(samePixels(*imported, *expected));

    // Then sharpened in place, like every import.
    h.clock.advance(lumeno::photos::PhotoImport::SHARPEN_DELAY_MS + 50);
    EXPECT_EQ(h.model().currentBitmap(), imported);
    EXPECT_FALSE(samePixels(*imported, *expected));
}

TEST_F(CameraFlow, CancelAndEscapeCloseTheScreenChangingNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Cancel", [this] { tap(*screen()->cancelButton()); }},
        {"Escape", [this] { h.stage->pressKey(Qt::Key_Escape); }},
    };
    const raster::BitmapPtr photo = someEdit();
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        openScreen();
        camera->showFrame(halves(8, 6));
        close();
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(camera->running(), -1);
        EXPECT_EQ(h.model().currentBitmap(), photo);
        EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
        EXPECT_EQ(h.model().loadCount, 0);
        EXPECT_FALSE(dialogs::DialogManager::isShowing());
    }
    // Closed, the screen hears no more from the camera.
    camera->showFrame(halves(8, 6));
}

TEST_F(CameraFlow, ACameraLostOrAStillNotTakenGoesBackToTheWorkspaceWithAMessage) {
    // The shutter with no still to give fails; then the only camera is unplugged, and is gone.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {CameraCapture::FAILED_MESSAGE, [this] { tap(*screen()->shutter()); }},
        {CameraCapture::LOST_MESSAGE, [this] { camera->unplugRunning(); }},
    };
    const raster::BitmapPtr photo = someEdit();
    for (const auto& [message, fault] : faults) {
        SCOPED_TRACE(message);
        openScreen();
        camera->showFrame(halves(8, 6));
        fault();
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(camera->running(), -1);
        EXPECT_EQ(shownMessage(), QString::fromLatin1(message));
        EXPECT_EQ(h.model().currentBitmap(), photo);
        EXPECT_EQ(h.model().loadCount, 0);
        tapButton(QStringLiteral("Ok"));
        EXPECT_FALSE(dialogs::DialogManager::isShowing());
    }
    // Without a camera left, Photo loads the fallback photo as on a device that never had one.
    tap(*saveMenu().photoButton());
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(h.model().loadCount, 1);
}

class SeveralCameras : public CameraFlow {
protected:
    SeveralCameras() : CameraFlow({QStringLiteral("Front"), QStringLiteral("Back"), QStringLiteral("USB")}) {}
};

TEST_F(SeveralCameras, SwitchCyclesThroughThemAndTheStillComesFromTheOneShown) {
    openScreen();
    ASSERT_TRUE(screen()->switchButton()->isVisible());
    for (int i = 0; i < 3; ++i)
        tap(*screen()->switchButton());
    EXPECT_EQ(camera->starts, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(camera->running(), 0);

    camera->setStill(quarters(640, 480));
    tap(*screen()->shutter());
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
}

} // namespace
} // namespace flows
