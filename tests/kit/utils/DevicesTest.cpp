/*
 * Tests two device profiles, the application's and the library's, side by side on the same fake
 * device facts. Each profile derives a device name from the system and maker texts at its first
 * query and keeps it until new facts are set. They share the detection rules but differ in the
 * fallback and in some camera folders. Their state is static, so the fixture gives both new facts
 * before each test and restores the defaults afterwards.
 */
#include "kit/lib/utils/Devices.h"
#include "kit/utils/Devices.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using AppDevices = utils::Devices;
using LibDevices = lib::utils::Devices;

// The fields stay open to change after the profiles have been given the object, which lets a test
// alter the device without making a profile start over.
struct FakeDeviceFacts : platform::services::DeviceFacts {
    QString os;
    QString maker;
    QSize resolution{1280, 800};
    double dpi = 96;

    QString operatingSystem() const override { return os; }
    QString manufacturer() const override { return maker; }
    QSize screenResolution() const override { return resolution; }
    double screenDotsPerInch() const override { return dpi; }
    QString capabilitySummary() const override { return {}; }
    bool hasCamera() const override { return false; }
    QString homeFolder() const override { return QStringLiteral("/home/ana"); }
    QString desktopFolder() const override { return QStringLiteral("/accounts/1000/shared/desktop"); }
};

class DevicesTest : public testing::Test {
protected:
    void SetUp() override { useDevice({}, {}); }
    // The defaults and facts are static and would leak into later tests. The two defaults differ:
    // Desktop for the application and iPad for the library.
    void TearDown() override {
        AppDevices::defaultDevice = AppDevices::DESKTOP;
        LibDevices::defaultDevice = LibDevices::IPAD;
        AppDevices::setDeviceFacts(nullptr);
        LibDevices::setDeviceFacts(nullptr);
    }

    // Both profiles start over on a device with these texts.
    void useDevice(const QString& os, const QString& maker) {
        // A new object each time, so earlier changes to the resolution or density are dropped too.
        facts = std::make_shared<FakeDeviceFacts>();
        facts->os = os;
        facts->maker = maker;
        AppDevices::setDeviceFacts(facts);
        LibDevices::setDeviceFacts(facts);
    }

    std::shared_ptr<FakeDeviceFacts> facts;
};

TEST_F(DevicesTest, DetectionRulesInOrderWithEachProfilesFallback) {
    struct Case {
        const char* os;
        const char* maker;
        std::string application;
        std::string library;
    };
    // The rules ignore case and run in the order "playbook", "iphone", "android". "iphone" covers
    // both Apple devices, and "ipad" in the same text then selects the iPad. Android may be named
    // by either text, but "linux" alone is not enough, as the Debian case shows. If nothing
    // matches, each profile falls back to its own default, which is why the last two columns
    // differ.
    const Case cases[] = {
        {"PlayBook OS 2.1.0", "RIM", "PlayBook", "PlayBook"},
        {"iPhone OS 6.1 iPad3,1", "Apple", "iPad", "iPad"},
        {"iPhone OS 6.1 iPhone5,2", "Apple", "iPhone", "iPhone"},
        // Without "iphone" an iPad matches no rule.
        {"iPad OS 16", "Apple", "Desktop", "iPad"},
        {"Linux 3.4.0", "Android Linux", "Android", "Android"},
        {"Android 4.2 (linux 3.4.0)", "", "Android", "Android"},
        // "playbook" wins over "android", "iphone" over an Android maker.
        {"playbook android runtime", "Android", "PlayBook", "PlayBook"},
        {"IPHONE OS 7 IPHONE6,1", "Android Linux", "iPhone", "iPhone"},
        {"Windows 7", "Adobe Windows", "Desktop", "iPad"},
        {"Debian GNU/Linux 12 (linux 6.1.0)", "debian linux", "Desktop", "iPad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        useDevice(QString::fromUtf8(c.os), QString::fromUtf8(c.maker));
        EXPECT_EQ(AppDevices::deviceName(), c.application);
        EXPECT_EQ(LibDevices::deviceName(), c.library);
        const bool apple = c.library == "iPad" || c.library == "iPhone";
        EXPECT_EQ(AppDevices::onIOS(), c.application == "iPad" || c.application == "iPhone");
        EXPECT_EQ(LibDevices::onIOS(), apple);
        EXPECT_EQ(AppDevices::onAndroid(), c.application == "Android");
        EXPECT_EQ(LibDevices::onPlayBook(), c.library == "PlayBook");
        // The library falls back to the iPad, so none of these texts makes it a desktop, not even
        // Windows.
        EXPECT_FALSE(LibDevices::onDesktop());
    }
}

TEST_F(DevicesTest, NameIsFixedAtTheFirstQueryInEachProfileApart) {
    useDevice(QStringLiteral("Windows 7"), QStringLiteral("Adobe Windows"));
    EXPECT_EQ(AppDevices::deviceName(), "Desktop");

    // The facts are changed in place, without setting them again, so the application keeps its
    // name although both the text and its default now say otherwise. The library asks for the
    // first time below and sees the new text.
    facts->os = QStringLiteral("Android 4.2");
    AppDevices::defaultDevice = AppDevices::IPHONE;
    EXPECT_EQ(AppDevices::deviceName(), "Desktop");
    // The library's profile had not asked yet.
    EXPECT_EQ(LibDevices::deviceName(), "Android");
}

TEST_F(DevicesTest, AmazonOnlyAsTheLibrarysChosenDefault) {
    // Neither text below contains "playbook", "iphone" or "android", so the name comes from this
    // default.
    LibDevices::defaultDevice = LibDevices::AMAZON;
    useDevice(QStringLiteral("Linux 3.0"), QStringLiteral("Amazon"));
    EXPECT_TRUE(LibDevices::onAmazon());
    EXPECT_FALSE(LibDevices::onIOS());
    EXPECT_FALSE(LibDevices::onNook());

    LibDevices::defaultDevice = LibDevices::DESKTOP;
    // Setting the facts again is what drops the name kept from the first half. The new default
    // alone would have no effect.
    useDevice(QStringLiteral("Windows 8"), QString());
    EXPECT_TRUE(LibDevices::onDesktop());
}

TEST_F(DevicesTest, TabletIsAWideScreenOfModestDensity) {
    struct Case {
        int width;
        int height;
        double dpi;
        bool tablet;
    };
    // The longer side decides, so 600x1024 passes like 1024x600, while 960x640 and 1000x1000 are
    // too small. A density of 240 is still accepted and 240.5 is not. A 2560x1600 desktop screen
    // at 96 therefore counts as a tablet too.
    const Case cases[] = {
        {1024, 600, 170, true}, {600, 1024, 240, true},   {1024, 600, 300, false}, {1024, 600, 240.5, false},
        {960, 640, 100, false}, {1000, 1000, 100, false}, {2560, 1600, 96, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
        // Size and density are changed without new facts, so isTablet has to read them on each
        // call, unlike the device name.
        facts->resolution = QSize(c.width, c.height);
        facts->dpi = c.dpi;
        EXPECT_EQ(AppDevices::isTablet(), c.tablet);
        EXPECT_EQ(LibDevices::isTablet(), c.tablet);
    }
}

TEST_F(DevicesTest, CameraRollPerDeviceAndProfile) {
    // The Android and desktop folders lie under the home folder. The PlayBook's is a sibling of
    // the desktop folder: /accounts/1000/shared/desktop gives /accounts/1000/shared/camera. Native
    // separators make the expected texts hold on Windows as well.
    const QString android = QDir::toNativeSeparators(QStringLiteral("/home/ana/DCIM/Camera"));
    const QString playBook = QDir::toNativeSeparators(QStringLiteral("/accounts/1000/shared/camera"));
    const QString desktop = QDir::toNativeSeparators(QStringLiteral("/home/ana/LMN"));
    struct Case {
        const char* os;
        std::optional<QString> application;
        std::optional<QString> library;
    };
    // Only the application offers a folder on the desktop. On Apple devices neither profile has
    // one.
    const Case cases[] = {
        {"Android 4.2", android, android},
        {"PlayBook OS 2.1", playBook, playBook},
        {"Windows 7", desktop, std::nullopt},
        {"iPhone OS 6.1 iPhone5,2", std::nullopt, std::nullopt},
        {"iPhone OS 6.1 iPad3,1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        useDevice(QString::fromUtf8(c.os), QString());
        EXPECT_EQ(AppDevices::cameraRoll(), c.application);
        EXPECT_EQ(LibDevices::cameraRoll(), c.library);
    }
}

TEST_F(DevicesTest, StoreLinkForms) {
    for (auto* market : {&AppDevices::getAndroidMarketURL, &LibDevices::getAndroidMarketURL})
        EXPECT_EQ(market(QStringLiteral("com.example.app")), "market://search?q=pname:com.example.app");
    for (auto* world : {&AppDevices::getPlayBookMarketURL, &LibDevices::getPlayBookMarketURL})
        EXPECT_EQ(world(QStringLiteral("12345")), "appworld://content/12345");

    // The web links are checked part by part, with the host only required to be present. The
    // application must then return the very same text as the library.
    const QUrl appStore(LibDevices::getITunesMarketURL(QStringLiteral("987654321")));
    EXPECT_EQ(appStore.scheme(), "https");
    EXPECT_FALSE(appStore.host().isEmpty());
    EXPECT_EQ(appStore.path(), "/us/app/id987654321");
    EXPECT_FALSE(appStore.hasQuery());
    EXPECT_EQ(AppDevices::getITunesMarketURL(QStringLiteral("987654321")), appStore.toString());

    const QUrl amazon(LibDevices::getAmazonMarketURL(QStringLiteral("com.example.app")));
    EXPECT_EQ(amazon.scheme(), "https");
    EXPECT_FALSE(amazon.host().isEmpty());
    EXPECT_EQ(amazon.path(), "/gp/mas/dl/android");
    EXPECT_EQ(amazon.query(), "p=com.example.app");
    EXPECT_EQ(AppDevices::getAmazonMarketURL(QStringLiteral("com.example.app")), amazon.toString());
}

TEST_F(DevicesTest, BuildsStoreIdsFormValidLinks) {
    // Only the package id has to be non-empty. The other ids are checked just through the links
    // they form.
    EXPECT_FALSE(LibDevices::androidPackageId().isEmpty());
    for (const QString& link : {LibDevices::getAndroidMarketURL(LibDevices::androidPackageId()),
                                LibDevices::getPlayBookMarketURL(LibDevices::appWorldId()),
                                LibDevices::getITunesMarketURL(LibDevices::appStoreId()),
                                LibDevices::getAmazonMarketURL(LibDevices::androidPackageId())}) {
        SCOPED_TRACE(link.toStdString());
        // Strict mode rejects a malformed link, where Qt's default mode would try to repair it.
        EXPECT_TRUE(QUrl(link, QUrl::StrictMode).isValid());
    }
}

} // namespace
