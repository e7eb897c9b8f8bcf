/*
 * Runs one camera session at a time over the stage. open() puts up the screen, connects the
 * handlers and starts the source; frames then go to the preview until a still, Cancel, Escape or a
 * failure ends the session. Each of these goes through close(), which undoes what open() set up.
 * The handlers use screen_ without checking it, so they must be connected only while it is set.
 */
#include "lumeno/photos/CameraCapture.h"

#include "lumeno/photos/CameraScreen.h"
#include "lumeno/photos/OkMessage.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/services/CameraSource.h"
#include "platform/services/photo/ImageBitmap.h"

namespace lumeno::photos {

using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::services::ImageBitmap;

CameraCapture::CameraCapture(platform::display::Stage& stage,
                             std::shared_ptr<platform::services::CameraSource> source, StillHandler onStill)
    : stage_(stage), source_(std::move(source)), onStill_(std::move(onStill)) {}

CameraCapture::~CameraCapture() {
    // The listeners on the stage and the source's handlers capture this, so none may outlive it.
    close();
}

bool CameraCapture::isAvailable() const {
    return source_ && !source_->cameras().isEmpty();
}

bool CameraCapture::open() {
    if (isOpen() || !isAvailable())
        return false;
    const int cameras = static_cast<int>(source_->cameras().size());
    cameraIndex_ = 0;
    screen_ = std::make_shared<CameraScreen>();
    screen_->setSwitchable(cameras > 1);
    stage_.addChild(screen_);
    resize();
    // Connected before start(), so whatever the source reports from within that call finds its
    // handler.
    listen();
    if (!source_->start(cameraIndex_))
        fail(LOST_MESSAGE);
    // True says that the screen was put up, even where start() failed and fail() has already
    // closed it and shown the message.
    return true;
}

void CameraCapture::listen() {
    source_->setFrameHandler([this](const QImage& frame) { showFrame(frame); });
    source_->setStillHandler([this](const QImage& still) { takeStill(still); });
    source_->setFailureHandler([this](const QString&) { fail(FAILED_MESSAGE); });
    source_->setLostHandler([this](const QString&) { fail(LOST_MESSAGE); });
    screen_->addEventListener(CameraScreen::SHUTTER, [this](Event&) { source_->capture(); });
    screen_->addEventListener(CameraScreen::CANCEL, [this](Event&) { close(); });
    screen_->addEventListener(CameraScreen::SWITCH, [this](Event&) { switchCamera(); });
    keyListener_ =
        stage_.addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [this](KeyboardEvent& key) {
            if (key.key() == Qt::Key_Escape)
                close();
        });
    resizeListener_ = stage_.addEventListener(DisplayEvents::RESIZE, [this](Event&) { resize(); });
}

// Everything the screen started ends here, whichever way it closes; the preview stops first so
// no late frame arrives.
void CameraCapture::close() {
    if (!screen_)
        return;
    // Cleared before stop(), so nothing the source reports while stopping comes back here.
    source_->clearHandlers();
    source_->stop();
    stage_.removeEventListener(keyListener_);
    stage_.removeEventListener(resizeListener_);
    // Kept until the listener that closed it has returned.
    const std::shared_ptr<CameraScreen> screen = std::move(screen_);
    if (screen->parent())
        screen->parent()->removeChild(*screen);
}

void CameraCapture::showFrame(const QImage& frame) {
    // A frame that gives no bitmap is skipped, and the session goes on. A still that gives none
    // ends it, in takeStill().
    if (raster::BitmapPtr bitmap = ImageBitmap::fromImage(frame))
        screen_->showFrame(std::move(bitmap));
}

void CameraCapture::takeStill(const QImage& still) {
    raster::BitmapPtr bitmap = ImageBitmap::fromImage(still);
    if (!bitmap) {
        fail(FAILED_MESSAGE);
        return;
    }
    // The session is over before the still is handed on, so the receiver finds the screen gone and
    // may call open() again.
    close();
    onStill_(std::move(bitmap));
}

void CameraCapture::fail(const char* message) {
    // The screen is taken down first, so the message does not share the stage with it.
    close();
    OkMessage::show(message, MESSAGE_WIDTH);
}

void CameraCapture::switchCamera() {
    // Counted afresh, as cameras may come and go during a session. The remainder keeps the index
    // in range: from index 1 of two it returns to 0, and from 3, with only two left, it also gives
    // 0.
    const int cameras = static_cast<int>(source_->cameras().size());
    if (cameras < 2)
        return;
    cameraIndex_ = (cameraIndex_ + 1) % cameras;
    if (!source_->start(cameraIndex_))
        fail(LOST_MESSAGE);
}

void CameraCapture::resize() {
    // Needs screen_: open() calls this after making the screen, and close() removes the listener
    // before letting go of it.
    screen_->setSize(stage_.stageWidth(), stage_.stageHeight());
}

} // namespace lumeno::photos
