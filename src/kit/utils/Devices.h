#pragma once

#include "kit/lib/utils/DeviceProfile.h"

#include <QString>
#include <optional>
#include <string>

namespace utils {

// The application's device profile: which kind of device this is, where it keeps photos, and
// the store links of each kind. It falls back to "Desktop" when no rule matches and names a
// desktop photo folder; otherwise it decides as the shared library's profile (lib::utils::Devices)
// does, with a name cached apart from that one.
class Devices : public lib::utils::DeviceProfile<Devices> {
public:
    // The name used when no rule matches; read once, at the first deviceName().
    static inline std::string defaultDevice = DESKTOP;

    // The folder the device keeps its photos in, named only (not created, not tested): on a
    // desktop computer "LMN" in the home folder; none on iOS.
    static std::optional<QString> cameraRoll();
    // The user's home folder, as the device's facts name it.
    static QString homeFolder() { return deviceFacts().homeFolder(); }
};

} // namespace utils
