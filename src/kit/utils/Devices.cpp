#include "kit/utils/Devices.h"

#include "kit/lib/utils/Devices.h"
#include "platform/services/QtDeviceFacts.h"

#include <QDir>

namespace utils {

namespace {

using Library = lib::utils::Devices;

constexpr const char* DESKTOP_PHOTO_FOLDER = "LMN";

} // namespace

const std::string& Devices::deviceName() {
    if (!deviceName_)
        deviceName_ = Library::detectDevice(deviceFacts(), defaultDevice);
    return *deviceName_;
}

bool Devices::isTablet() {
    return Library::isTabletScreen(deviceFacts());
}

std::optional<QString> Devices::cameraRoll() {
    if (deviceName() == DESKTOP)
        return QDir::toNativeSeparators(
            QDir(deviceFacts().homeFolder()).filePath(QString::fromLatin1(DESKTOP_PHOTO_FOLDER)));
    return Library::mobileCameraRoll(deviceName(), deviceFacts());
}

QString Devices::getAndroidMarketURL(const QString& packageId) {
    return Library::getAndroidMarketURL(packageId);
}

QString Devices::getPlayBookMarketURL(const QString& contentId) {
    return Library::getPlayBookMarketURL(contentId);
}

QString Devices::getITunesMarketURL(const QString& appStoreId) {
    return Library::getITunesMarketURL(appStoreId);
}

QString Devices::getAmazonMarketURL(const QString& packageId) {
    return Library::getAmazonMarketURL(packageId);
}

void Devices::setDeviceFacts(std::shared_ptr<const platform::services::DeviceFacts> facts) {
    facts_ = std::move(facts);
    deviceName_.reset();
}

const platform::services::DeviceFacts& Devices::deviceFacts() {
    if (!facts_)
        facts_ = std::make_shared<platform::services::QtDeviceFacts>();
    return *facts_;
}

} // namespace utils
