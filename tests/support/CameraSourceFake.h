#pragma once

#include "platform/services/CameraSource.h"

#include <QImage>
#include <QStringList>

#include <vector>

// Cameras for tests: the test hands frames and stills to the camera running, and can unplug it.
// Every start is recorded, in order.
class CameraSourceFake : public platform::services::CameraSource {
public:
    explicit CameraSourceFake(QStringList names = {QStringLiteral("Front")}) : names_(std::move(names)) {}

    QStringList cameras() const override { return names_; }
    bool start(int index) override {
        if (index < 0 || index >= names_.size())
            return false;
        running_ = index;
        starts.push_back(index);
        return true;
    }
    void stop() override { running_ = -1; }
    // The still set last, or a failure when none is set.
    void capture() override {
        if (running_ < 0 || still_.isNull())
            sendFailure(QStringLiteral("no still"));
        else
            sendStill(still_);
    }

    int running() const { return running_; }
    void setStill(QImage still) { still_ = std::move(still); }
    // A frame from the running camera; nothing while none runs, as a stopped camera sends none.
    void showFrame(const QImage& frame) {
        if (running_ >= 0)
            sendFrame(frame);
    }
    void unplugRunning() {
        if (running_ < 0)
            return;
        names_.removeAt(running_);
        running_ = -1;
        sendLost(QStringLiteral("unplugged"));
    }

    std::vector<int> starts;

private:
    QStringList names_;
    QImage still_;
    int running_ = -1;
};
