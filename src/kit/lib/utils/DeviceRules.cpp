/*
 * Turns what a device says about itself into a kind name, a tablet verdict, a photo folder and
 * store links. The functions work from their arguments and keep no state, so profiles can share
 * the rules and do their own caching. Kind names are compared exactly, so mobileCameraRoll()
 * expects the text that detectDevice() returns.
 */
#include "kit/lib/utils/DeviceRules.h"

#include <QDir>
#include <algorithm>

namespace lib::utils {

namespace {

constexpr int TABLET_MINIMUM_PIXELS = 1000;
constexpr double TABLET_MAXIMUM_DPI = 240;

// Nothing is escaped here: pathAndQuery must begin with "/" and the ids in it must already be fit
// for a URL.
QString webLink(const char* host, const QString& pathAndQuery) {
    return QStringLiteral("https://") + QString::fromUtf8(host) + pathAndQuery;
}

} // namespace

QString DeviceRules::getAndroidMarketURL(const QString& packageId) {
    return QStringLiteral("market://search?q=pname:") + packageId;
}

QString DeviceRules::getPlayBookMarketURL(const QString& contentId) {
    return QStringLiteral("appworld://content/") + contentId;
}

QString DeviceRules::getITunesMarketURL(const QString& appStoreId) {
    return webLink(LUMENO_APP_STORE_HOST, QStringLiteral("/us/app/id") + appStoreId);
}

QString DeviceRules::getAmazonMarketURL(const QString& packageId) {
    return webLink(LUMENO_AMAZON_STORE_HOST, QStringLiteral("/gp/mas/dl/android?p=") + packageId);
}

std::string DeviceRules::detectDevice(const platform::services::DeviceFacts& facts,
                                      const std::string& fallback) {
    const QString os = facts.operatingSystem().toLower();
    if (os.contains(u"playbook"))
        return PLAYBOOK;
    if (os.contains(u"iphone"))
        return os.contains(u"ipad") ? IPAD : IPHONE;
    if (facts.manufacturer().toLower().contains(u"android") || os.contains(u"android"))
        return ANDROID;
    return fallback;
}

bool DeviceRules::isTabletScreen(const platform::services::DeviceFacts& facts) {
    const QSize resolution = facts.screenResolution();
    // Both limits must hold, and taking the longer side gives the same answer in either
    // orientation: 1280 by 800 at 160 dots per inch is a tablet, 1920 by 1080 at 420 is not.
    return std::max(resolution.width(), resolution.height()) > TABLET_MINIMUM_PIXELS &&
           facts.screenDotsPerInch() <= TABLET_MAXIMUM_DPI;
}

std::optional<QString> DeviceRules::mobileCameraRoll(const std::string& device,
                                                     const platform::services::DeviceFacts& facts) {
    if (device == ANDROID)
        return QDir::toNativeSeparators(QDir(facts.homeFolder()).filePath(QStringLiteral("DCIM/Camera")));
    // The PlayBook keeps its photos in a folder beside the desktop folder.
    if (device == PLAYBOOK)
        return QDir::toNativeSeparators(
            QDir::cleanPath(facts.desktopFolder() + QStringLiteral("/../camera")));
    // Kinds without a folder rule, iPhone and iPad among them, end here.
    return std::nullopt;
}

} // namespace lib::utils
