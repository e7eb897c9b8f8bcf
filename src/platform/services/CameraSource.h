#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace platform::services {

// The device's cameras as the capture screen sees them: a list to choose from, a live preview of
// the one started, and stills taken from it. Everything it reports arrives through the handlers,
// on the UI thread; the desktop's source is Qt Multimedia, tests use a fake.
class CameraSource {
public:
    using FrameHandler = std::function<void(const QImage& frame)>;
    using StillHandler = std::function<void(const QImage& still)>;
    using MessageHandler = std::function<void(const QString& reason)>;

    virtual ~CameraSource() = default;

    // The names of the cameras there are now, the default one first; empty without any.
    virtual QStringList cameras() const = 0;
    // Starts the preview of cameras()[index], stopping the one running; false when there is no
    // such camera.
    virtual bool start(int index) = 0;
    virtual void stop() = 0;
    // Takes a still from the running camera: it arrives through the still handler, or a reason
    // through the failure handler.
    virtual void capture() = 0;

    // Each preview frame as the camera sees it, not mirrored.
    void setFrameHandler(FrameHandler handler) { frame_ = std::move(handler); }
    void setStillHandler(StillHandler handler) { still_ = std::move(handler); }
    // A still that could not be taken.
    void setFailureHandler(MessageHandler handler) { failure_ = std::move(handler); }
    // The running camera is gone (unplugged, taken by another program, broken); the preview has
    // stopped.
    void setLostHandler(MessageHandler handler) { lost_ = std::move(handler); }
    void clearHandlers() {
        frame_ = {};
        still_ = {};
        failure_ = {};
        lost_ = {};
    }

protected:
    void sendFrame(const QImage& frame) const {
        if (frame_)
            frame_(frame);
    }
    void sendStill(const QImage& still) const {
        if (still_)
            still_(still);
    }
    void sendFailure(const QString& reason) const {
        if (failure_)
            failure_(reason);
    }
    void sendLost(const QString& reason) const {
        if (lost_)
            lost_(reason);
    }

private:
    FrameHandler frame_;
    StillHandler still_;
    MessageHandler failure_;
    MessageHandler lost_;
};

} // namespace platform::services
