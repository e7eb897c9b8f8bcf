#pragma once

#include "platform/services/CameraSource.h"

#include <QCameraDevice>
#include <QList>
#include <QObject>

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoFrame;
class QVideoSink;

namespace platform::services {

// The cameras Qt Multimedia finds (through GStreamer on Linux). The camera's session, preview
// sink and still capture exist only while a camera runs, so an idle application holds no device.
class QtCameraSource : public QObject, public CameraSource {
public:
    QtCameraSource();
    ~QtCameraSource() override;

    // Whether Qt Multimedia finds any camera now.
    static bool anyCamera();

    QStringList cameras() const override;
    bool start(int index) override;
    void stop() override;
    void capture() override;

private:
    void onDevicesChanged();
    void onFrame(const QVideoFrame& frame);

    QList<QCameraDevice> devices_;
    QCameraDevice running_;
    bool captureWhenReady_ = false;
    std::unique_ptr<QMediaDevices> watcher_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> imageCapture_;
    std::unique_ptr<QVideoSink> sink_;
};

} // namespace platform::services
