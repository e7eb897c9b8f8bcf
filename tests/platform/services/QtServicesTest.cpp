#include "platform/services/QtCameraSource.h"
#include "platform/services/QtDeviceFacts.h"
#include "platform/services/QtLinkOpener.h"

#include <QDir>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using platform::services::QtDeviceFacts;

TEST(QtDeviceFactsTest, CapabilitySummaryIsEncodedPairs) {
    const QString summary = QtDeviceFacts().capabilitySummary();
    const QStringList pairs = summary.split(u'&');
    ASSERT_GE(pairs.size(), 4);
    for (const QString& pair : pairs) {
        SCOPED_TRACE(pair.toStdString());
        const QStringList parts = pair.split(u'=');
        ASSERT_EQ(parts.size(), 2);
        EXPECT_FALSE(parts[0].isEmpty());
        EXPECT_FALSE(parts[1].contains(u' '));
    }
    EXPECT_TRUE(pairs.contains(QStringLiteral("OS=") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                           QtDeviceFacts().operatingSystem()))));
}

TEST(QtDeviceFactsTest, DescribesThisComputer) {
    const QtDeviceFacts facts;
    EXPECT_FALSE(facts.operatingSystem().isEmpty());
    EXPECT_FALSE(facts.homeFolder().isEmpty());
    // Linux cameras are video4linux devices; a machine without one has no camera to offer.
    const bool videoDevices =
        !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
    if (!videoDevices) {
        EXPECT_FALSE(facts.hasCamera());
    }
    // The headless test screen is a screen like any other.
    EXPECT_GT(facts.screenResolution().width(), 0);
    EXPECT_GT(facts.screenDotsPerInch(), 0);
}

// Where Qt finds no camera, the source lists none, starts none and says a still cannot be taken,
// without reaching for a device.
TEST(QtCameraSourceTest, WithoutACameraNothingStartsAndNoStillIsTaken) {
    platform::services::QtCameraSource source;
    if (!source.cameras().isEmpty())
        GTEST_SKIP() << "this computer has a camera";
    QString failure;
    source.setFailureHandler([&failure](const QString& reason) { failure = reason; });
    EXPECT_FALSE(source.start(0));
    EXPECT_FALSE(source.start(-1));
    source.capture();
    EXPECT_FALSE(failure.isEmpty());
    source.stop();
}

TEST(QtLinkOpenerTest, RefusesWhatIsNoLinkWithoutAskingTheDesktop) {
    platform::services::QtLinkOpener opener;
    for (const char* link : {"", "not a link", "//apps.example.com/id1", "http://exa mple.com/"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(opener.openLink(QString::fromLatin1(link)));
    }
}

} // namespace
