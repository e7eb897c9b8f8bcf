/*
 * Answers questions about the machine by asking Qt anew and keeping nothing between calls. Most
 * queries stand alone; capabilitySummary() gathers several of them into one line of key=value
 * pairs separated by '&'. The camera question goes on to QtCameraSource.
 */
#include "platform/services/QtDeviceFacts.h"

#include "platform/services/QtCameraSource.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

namespace platform::services {

namespace {

// Percent-encodes the value, so that a '&' or '=' inside it cannot pass for a separator: "a&b"
// becomes "a%26b". The name goes in as it is and must hold neither character.
QString pair(const char* name, const QString& value) {
    return QString::fromLatin1(name) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString QtDeviceFacts::operatingSystem() const {
    return QStringLiteral("%1 (%2 %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

QString QtDeviceFacts::manufacturer() const {
    return QSysInfo::productType() + u' ' + QSysInfo::kernelType();
}

QSize QtDeviceFacts::screenResolution() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // QScreen gives its size in device-independent pixels; the ratio turns it into physical ones,
    // so 1280 × 720 at 1.5 gives 1920 × 1080.
    return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

double QtDeviceFacts::screenDotsPerInch() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalDotsPerInch() : 0;
}

QString QtDeviceFacts::capabilitySummary() const {
    const QSize resolution = screenResolution();
    const QStringList pairs = {
        pair("OS", operatingSystem()),
        pair("M", manufacturer()),
        pair("ARCH", QSysInfo::currentCpuArchitecture()),
        pair("R", QStringLiteral("%1x%2").arg(resolution.width()).arg(resolution.height())),
        pair("DP", QString::number(qRound(screenDotsPerInch()))),
        pair("CAM", hasCamera() ? QStringLiteral("t") : QStringLiteral("f")),
        pair("L", QLocale().name()),
    };
    return pairs.join(u'&');
}

bool QtDeviceFacts::hasCamera() const {
    return QtCameraSource::anyCamera();
}

QString QtDeviceFacts::homeFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString QtDeviceFacts::desktopFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace platform::services
