/*
 * Runs one camera at a time through a Qt capture session and passes its frames, stills and errors
 * to the base class's handlers. start() builds the session, its camera, still capture and frame
 * sink together, and stop() takes them down again. A null camera_ or running_ therefore means that
 * nothing runs, which the frame and device-change slots check before they act.
 */
#include "platform/services/QtCameraSource.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform::services {

namespace {

const char* const UNPLUGGED = "The camera was disconnected.";

} // namespace

QtCameraSource::QtCameraSource() : watcher_(std::make_unique<QMediaDevices>()) {
    // Kept as a member so that an index into cameras() means the same device in start() until the
    // system reports a change.
    devices_ = QMediaDevices::videoInputs();
    connect(watcher_.get(), &QMediaDevices::videoInputsChanged, this, [this] { onDevicesChanged(); });
}

QtCameraSource::~QtCameraSource() {
    // Cleared before stopping, so nothing that happens during teardown calls back into the
    // handlers' owner.
    clearHandlers();
    stop();
}

bool QtCameraSource::anyCamera() {
    return !QMediaDevices::videoInputs().isEmpty();
}

QStringList QtCameraSource::cameras() const {
    QStringList names;
    for (const QCameraDevice& device : devices_)
        names << device.description();
    return names;
}

bool QtCameraSource::start(int index) {
    if (index < 0 || index >= devices_.size())
        return false;
    // Comes after the index check, so a bad index leaves a running preview alone.
    stop();
    running_ = devices_.at(index);
    session_ = std::make_unique<QMediaCaptureSession>();
    camera_ = std::make_unique<QCamera>(running_);
    imageCapture_ = std::make_unique<QImageCapture>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setImageCapture(imageCapture_.get());
    session_->setVideoSink(sink_.get());
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { onFrame(frame); });
    connect(imageCapture_.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage& still) { sendStill(still); });
    connect(imageCapture_.get(), &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (ready && captureWhenReady_ && imageCapture_) {
            // Cleared before the capture, so one waiting press takes one still even if readiness
            // changes again.
            captureWhenReady_ = false;
            imageCapture_->capture();
        }
    });
    connect(imageCapture_.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& reason) { sendFailure(reason); });
    connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& reason) {
        stop();
        sendLost(reason);
    });
    camera_->start();
    return true;
}

void QtCameraSource::stop() {
    if (camera_)
        camera_->stop();
    // The session lets go of its parts before they go.
    if (session_) {
        session_->setVideoSink(nullptr);
        session_->setImageCapture(nullptr);
        session_->setCamera(nullptr);
    }
    session_.reset();
    sink_.reset();
    imageCapture_.reset();
    camera_.reset();
    running_ = QCameraDevice();
    // A press still waiting is dropped here and does not fire on the next camera started.
    captureWhenReady_ = false;
}

// A shutter pressed while the camera is still starting takes the still once it can.
void QtCameraSource::capture() {
    if (!imageCapture_) {
        sendFailure(QStringLiteral("No camera is running."));
        return;
    }
    if (imageCapture_->isReadyForCapture())
        imageCapture_->capture();
    else
        captureWhenReady_ = true;
}

void QtCameraSource::onDevicesChanged() {
    devices_ = QMediaDevices::videoInputs();
    // The list is refreshed even when no camera runs; plugging in or removing another camera
    // leaves the preview going.
    if (running_.isNull() || devices_.contains(running_))
        return;
    // Stopped before the report, so a lost handler may call start() straight away without its new
    // session being torn down.
    stop();
    sendLost(QString::fromLatin1(UNPLUGGED));
}

// The backend may send frames from its own thread; they arrive here queued, possibly after the
// camera stopped, and then they are dropped.
void QtCameraSource::onFrame(const QVideoFrame& frame) {
    if (!camera_)
        return;
    const QImage image = frame.toImage();
    if (!image.isNull())
        sendFrame(image);
}

} // namespace platform::services
