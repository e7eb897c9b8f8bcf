#pragma once

#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace platform::display {
class Stage;
}
namespace platform::services {
class CameraSource;
}

namespace lumeno::photos {

class CameraScreen;

// Runs the camera capture screen over the whole stage: starts the first camera, shows its frames,
// switches to the next camera on "Switch", and hands the still the shutter takes on as a bitmap,
// not mirrored. Cancel and Escape close it with everything as it was. A camera that goes away or
// a still that cannot be taken closes it too, with a message.
class CameraCapture {
public:
    using StillHandler = std::function<void(raster::BitmapPtr still)>;

    static constexpr const char* LOST_MESSAGE = "The camera stopped working.\n\nNo photo was taken.";
    static constexpr const char* FAILED_MESSAGE = "The camera could not take the photo.";
    static constexpr int MESSAGE_WIDTH = 420;

    // source may be null: then no camera is available.
    CameraCapture(platform::display::Stage& stage, std::shared_ptr<platform::services::CameraSource> source,
                  StillHandler onStill);
    ~CameraCapture();
    CameraCapture(const CameraCapture&) = delete;
    CameraCapture& operator=(const CameraCapture&) = delete;

    // Whether there is a camera to show now.
    bool isAvailable() const;
    // Shows the screen and starts the first camera; false, showing nothing, without a camera.
    bool open();
    bool isOpen() const { return screen_ != nullptr; }
    // The shown screen; none while closed.
    const std::shared_ptr<CameraScreen>& screen() const { return screen_; }
    // Which of the source's cameras runs.
    int cameraIndex() const { return cameraIndex_; }

private:
    void listen();
    void close();
    void showFrame(const QImage& frame);
    void takeStill(const QImage& still);
    void fail(const char* message);
    void switchCamera();
    void resize();

    platform::display::Stage& stage_;
    std::shared_ptr<platform::services::CameraSource> source_;
    StillHandler onStill_;
    std::shared_ptr<CameraScreen> screen_;
    int cameraIndex_ = 0;
    platform::events::ListenerId keyListener_ = 0;
    platform::events::ListenerId resizeListener_ = 0;
};

} // namespace lumeno::photos
