/*
 * Answers for the desktop kind first, because the shared mobile rules know no folder for it and
 * would return none; other kinds are left to them.
 */
#include "kit/utils/Devices.h"

#include <QDir>

namespace utils {

namespace {

constexpr const char* DESKTOP_PHOTO_FOLDER = "LMN";

} // namespace

std::optional<QString> Devices::cameraRoll() {
    if (deviceName() == DESKTOP)
        return QDir::toNativeSeparators(
            QDir(deviceFacts().homeFolder()).filePath(QString::fromLatin1(DESKTOP_PHOTO_FOLDER)));
    return mobileCameraRoll(deviceName(), deviceFacts());
}

} // namespace utils
