/*
 * Completes the shared library's profile: the photo folder comes wholly from the mobile rules, and
 * the store ids are macros that must be string literals for QStringLiteral.
 */
#include "kit/lib/utils/Devices.h"

namespace lib::utils {

std::optional<QString> Devices::cameraRoll() {
    return mobileCameraRoll(deviceName(), deviceFacts());
}

QString Devices::androidPackageId() {
    return QStringLiteral(LUMENO_ANDROID_PACKAGE_ID);
}

QString Devices::appStoreId() {
    return QStringLiteral(LUMENO_APP_STORE_ID);
}

QString Devices::appWorldId() {
    return QStringLiteral(LUMENO_APP_WORLD_ID);
}

} // namespace lib::utils
