#pragma once

#include "platform/services/DeviceFacts.h"

namespace platform::services {

// Device facts from QSysInfo, the primary QScreen and QStandardPaths. Every call asks Qt again,
// so a screen plugged in later is seen.
class QtDeviceFacts : public DeviceFacts {
public:
    // The pretty product name, then the kernel in parentheses: "Debian GNU/Linux 12 (bookworm)
    // (linux 6.1.0)", "Android 13 (linux 5.10.0)".
    QString operatingSystem() const override;
    // Qt knows no hardware maker; the product type and kernel type stand for it, so an Android
    // device reads "android linux".
    QString manufacturer() const override;
    // 0 × 0 without a screen.
    QSize screenResolution() const override;
    // 0 without a screen.
    double screenDotsPerInch() const override;
    QString capabilitySummary() const override;
    // Whether Qt Multimedia finds a camera now.
    bool hasCamera() const override;
    QString homeFolder() const override;
    QString desktopFolder() const override;
};

} // namespace platform::services
