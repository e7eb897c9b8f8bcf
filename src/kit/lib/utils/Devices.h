#pragma once

#include "kit/lib/utils/DeviceProfile.h"

#include <QString>
#include <optional>
#include <string>

namespace lib::utils {

// The shared library's device profile: which kind of device this is, from the platform's
// description of itself, and the store links of each kind. It knows more kinds than the
// application's profile (utils::Devices) and falls back to "iPad" when no rule matches, so a
// desktop computer counts as an iPad here.
class Devices : public DeviceProfile<Devices> {
public:
    static constexpr const char* AMAZON = "Amazon";
    static constexpr const char* NOOK = "Nook";

    // The name used when no rule matches; read once, at the first deviceName().
    static inline std::string defaultDevice = IPAD;

    static bool onDesktop() { return deviceName() == DESKTOP; }
    static bool onAmazon() { return deviceName() == AMAZON; }
    static bool onNook() { return deviceName() == NOOK; }
    // The folder the device keeps its photos in, named only (not created, not tested); none
    // where this profile knows no such folder.
    static std::optional<QString> cameraRoll();

    // This application's ids in the stores, settings of the build.
    static QString androidPackageId();
    static QString appStoreId();
    static QString appWorldId();

    using DeviceProfile::deviceFacts;
};

} // namespace lib::utils
