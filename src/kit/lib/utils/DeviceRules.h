#pragma once

#include "platform/services/DeviceFacts.h"

#include <QString>
#include <optional>
#include <string>

namespace lib::utils {

// The rules every device profile decides by, and the store links of each kind; a profile adds
// its own fallback kind and photo folders.
class DeviceRules {
public:
    static constexpr const char* DESKTOP = "Desktop";
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* PLAYBOOK = "PlayBook";
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";

    static QString getAndroidMarketURL(const QString& packageId);
    static QString getPlayBookMarketURL(const QString& contentId);
    static QString getITunesMarketURL(const QString& appStoreId);
    static QString getAmazonMarketURL(const QString& packageId);

protected:
    // Tried in order, the first match winning: "playbook" in the operating system's text;
    // "iphone" there ("ipad" too makes it an iPad); "android" in the manufacturer's or the
    // operating system's text. Case does not matter.
    static std::string detectDevice(const platform::services::DeviceFacts& facts,
                                    const std::string& fallback);
    // A screen whose longer side has more than 1000 pixels at no more than 240 dots per inch.
    static bool isTabletScreen(const platform::services::DeviceFacts& facts);
    // The photo folders of the mobile kinds: Android's camera folder in the home folder and the
    // camera folder beside the PlayBook's desktop folder.
    static std::optional<QString> mobileCameraRoll(const std::string& device,
                                                   const platform::services::DeviceFacts& facts);
};

} // namespace lib::utils
