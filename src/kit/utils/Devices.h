#pragma once

#include "platform/services/DeviceFacts.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace utils {

// The application's device profile: which kind of device this is, where it keeps photos, and
// the store links of each kind. It falls back to "Desktop" when no rule matches and names a
// desktop photo folder; otherwise it decides as the shared library's profile (lib::utils::Devices)
// does, with a name cached apart from that one. All of it is class-wide.
class Devices {
public:
    static constexpr const char* DESKTOP = "Desktop";
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* PLAYBOOK = "PlayBook";
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";

    // The name used when no rule matches; read once, at the first deviceName().
    static inline std::string defaultDevice = DESKTOP;

    // Detected at the first call and fixed from then on.
    static const std::string& deviceName();
    static bool onAndroid() { return deviceName() == ANDROID; }
    static bool onPlayBook() { return deviceName() == PLAYBOOK; }
    static bool onIOS() { return deviceName() == IPHONE || deviceName() == IPAD; }
    static bool isTablet();
    // The folder the device keeps its photos in, named only (not created, not tested): on a
    // desktop computer "LMN" in the home folder; none on iOS.
    static std::optional<QString> cameraRoll();

    static QString getAndroidMarketURL(const QString& packageId);
    static QString getPlayBookMarketURL(const QString& contentId);
    static QString getITunesMarketURL(const QString& appStoreId);
    static QString getAmazonMarketURL(const QString& packageId);

    // Where the facts come from; the platform's own (Qt) until set. Setting a source forgets the
    // name detected so far, so the next deviceName() asks the new source.
    static void setDeviceFacts(std::shared_ptr<const platform::services::DeviceFacts> facts);

private:
    static const platform::services::DeviceFacts& deviceFacts();

    static inline std::shared_ptr<const platform::services::DeviceFacts> facts_;
    static inline std::optional<std::string> deviceName_;
};

} // namespace utils
