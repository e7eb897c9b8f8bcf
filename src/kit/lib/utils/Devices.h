#pragma once

#include "platform/services/DeviceFacts.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace lib::utils {

// The shared library's device profile: which kind of device this is, from the platform's
// description of itself, and the store links of each kind. It knows more kinds than the
// application's profile (utils::Devices) and falls back to "iPad" when no rule matches, so a
// desktop computer counts as an iPad here. All of it is class-wide.
class Devices {
public:
    static constexpr const char* DESKTOP = "Desktop";
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* AMAZON = "Amazon";
    static constexpr const char* NOOK = "Nook";
    static constexpr const char* PLAYBOOK = "PlayBook";
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";

    // The name used when no rule matches; read once, at the first deviceName().
    static inline std::string defaultDevice = IPAD;

    // Detected at the first call and fixed from then on.
    static const std::string& deviceName();
    static bool onDesktop() { return deviceName() == DESKTOP; }
    static bool onAndroid() { return deviceName() == ANDROID; }
    static bool onAmazon() { return deviceName() == AMAZON; }
    static bool onNook() { return deviceName() == NOOK; }
    static bool onPlayBook() { return deviceName() == PLAYBOOK; }
    static bool onIOS() { return deviceName() == IPHONE || deviceName() == IPAD; }
    static bool isTablet();
    // The folder the device keeps its photos in, named only (not created, not tested); none
    // where this profile knows no such folder.
    static std::optional<QString> cameraRoll();

    static QString getAndroidMarketURL(const QString& packageId);
    static QString getPlayBookMarketURL(const QString& contentId);
    static QString getITunesMarketURL(const QString& appStoreId);
    static QString getAmazonMarketURL(const QString& packageId);

    // This application's ids in the stores, settings of the build.
    static QString androidPackageId();
    static QString appStoreId();
    static QString appWorldId();

    // Where the facts come from; the platform's own (Qt) until set. Setting a source forgets the
    // name detected so far, so the next deviceName() asks the new source.
    static void setDeviceFacts(std::shared_ptr<const platform::services::DeviceFacts> facts);
    static const platform::services::DeviceFacts& deviceFacts();

    // The rules both profiles share, tried in order, the first match winning: "playbook" in the
    // operating system's text; "iphone" there ("ipad" too makes it an iPad); "android" in the
    // manufacturer's or the operating system's text. Case does not matter.
    static std::string detectDevice(const platform::services::DeviceFacts& facts,
                                    const std::string& fallback);
    // A screen whose longer side has more than 1000 pixels at no more than 240 dots per inch.
    static bool isTabletScreen(const platform::services::DeviceFacts& facts);
    // The photo folders both profiles know: Android's camera folder in the home folder and the
    // camera folder beside the PlayBook's desktop folder.
    static std::optional<QString> mobileCameraRoll(const std::string& device,
                                                   const platform::services::DeviceFacts& facts);

private:
    static inline std::shared_ptr<const platform::services::DeviceFacts> facts_;
    static inline std::optional<std::string> deviceName_;
};

} // namespace lib::utils
