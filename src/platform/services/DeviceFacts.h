#pragma once

#include <QSize>
#include <QString>

namespace platform::services {

// What the platform says about the device the application runs on. The device profiles decide
// from these facts alone, so tests give them a fake device.
class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;

    // The operating system's own description of itself, with its version.
    virtual QString operatingSystem() const = 0;
    // Who made the platform, as the platform names it.
    virtual QString manufacturer() const = 0;
    // The main screen in physical pixels.
    virtual QSize screenResolution() const = 0;
    virtual double screenDotsPerInch() const = 0;
    // The facts above and a few more as URL-encoded name=value pairs joined by "&".
    virtual QString capabilitySummary() const = 0;
    // Whether the device has a camera the application can take photos with.
    virtual bool hasCamera() const = 0;
    virtual QString homeFolder() const = 0;
    virtual QString desktopFolder() const = 0;
};

} // namespace platform::services
