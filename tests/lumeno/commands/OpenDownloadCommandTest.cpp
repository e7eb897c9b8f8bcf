/*
 * Runs the application through its review dialog and checks which store link it opens for a
 * described device. A test installs the device with useDevice, then agreeToReview shows the dialog
 * and taps its button, and the link turns up in h.links. The device facts, the default device and
 * the open dialogs are static state shared by the whole process, so the fixture's destructor
 * resets them.
 */
#include "kit/dialogs/DialogManager.h"
#include "kit/lib/utils/Devices.h"
#include "kit/utils/Devices.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "platform/services/DeviceFacts.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using dialogs::DialogManager;
using lib::utils::Devices;
using lumeno::dialogs::ReviewDialog;

// A device known only by how its operating system and maker describe it.
struct DescribedDevice : platform::services::DeviceFacts {
    // Inside the parentheses os and maker mean the parameters, which hide the members of the same
    // name, so each member is moved from its parameter.
    DescribedDevice(QString os, QString maker) : os(std::move(os)), maker(std::move(maker)) {}
    QString operatingSystem() const override { return os; }
    QString manufacturer() const override { return maker; }
    // The remaining facts are fixed, so only the two strings differ from one case to the next.
    QSize screenResolution() const override { return {1280, 800}; }
    double screenDotsPerInch() const override { return 160; }
    QString capabilitySummary() const override { return {}; }
    bool hasCamera() const override { return false; }
    QString homeFolder() const override { return {}; }
    QString desktopFolder() const override { return {}; }

    QString os;
    QString maker;
};

// The real application on a chosen device; the user agrees to review through the prompt.
class StoreLink : public testing::Test {
protected:
    StoreLink() { h.clock.advance(2000); }
    // The body runs before the members are destroyed, so the dialogs are removed while the
    // application in h still exists.
    ~StoreLink() override {
        DialogManager::removeDialogs();
        Devices::defaultDevice = Devices::IPAD;
        Devices::setDeviceFacts(nullptr);
        utils::Devices::setDeviceFacts(nullptr);
    }

    // Two separate Devices classes take device facts. Both get the same object, so they can't
    // disagree about the device.
    void useDevice(const char* os, const char* maker) {
        auto facts = std::make_shared<DescribedDevice>(QString::fromUtf8(os), QString::fromUtf8(maker));
        Devices::setDeviceFacts(facts);
        utils::Devices::setDeviceFacts(facts);
    }
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on to its own
    // checks.
    void agreeToReview() {
        auto dialog = DialogManager::showDialog<ReviewDialog>();
        ASSERT_TRUE(dialog);
        h.tap(dialog->buttonRow()->button(ReviewDialog::SURE)->bounds(nullptr).center());
    }

    AppHarness h;
};

TEST_F(StoreLink, OpensTheStoreOfTheDevice) {
    // The expected links come from the application's own URL functions, so the table checks which
    // store is chosen, not how a link is spelled.
    const QString appStore = Devices::getITunesMarketURL(Devices::appStoreId());
    const QString appWorld = Devices::getPlayBookMarketURL(Devices::appWorldId());
    const QString market = Devices::getAndroidMarketURL(Devices::androidPackageId());
    const QString amazon = Devices::getAmazonMarketURL(Devices::androidPackageId());
    struct Case {
        const char* os;
        const char* maker;
        std::string fallback;
        QString link;
    };
    // Android is recognised from the system string with no maker given, or from the maker string
    // beside a plain Linux system. The last row expects the Android market for a Windows machine
    // when the default device is DESKTOP.
    const Case cases[] = {
        {"iPhone OS 6.1 iPhone5,2", "Apple", Devices::IPAD, appStore},
        {"iPhone OS 6.1 iPad3,1", "Apple", Devices::IPAD, appStore},
        {"PlayBook OS 2.1.0", "RIM", Devices::IPAD, appWorld},
        {"Android 4.2", "", Devices::IPAD, market},
        {"Linux 3.4.0", "Android Linux", Devices::IPAD, market},
        // A desktop computer counts as an iPad in the store's profile.
        {"Debian GNU/Linux 12 (linux 6.1.0)", "debian linux", Devices::IPAD, appStore},
        {"Linux 3.0", "Amazon", Devices::AMAZON, amazon},
        {"Windows 8", "", Devices::DESKTOP, market},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        Devices::defaultDevice = c.fallback;
        useDevice(c.os, c.maker);
        // One application serves all the cases, so the link of the case before must go, or the
        // comparison with a single link would fail from the second case on.
        h.links->links.clear();
        agreeToReview();
        EXPECT_EQ(h.links->links, std::vector<QString>({c.link}));
    }
}

TEST_F(StoreLink, ARefusedLinkIsDroppedWithoutAWord) {
    useDevice("Android 4.2", "");
    h.links->accepts = false;
    agreeToReview();
    // A refused link is still recorded, so the count goes from 1 here to 2 after the second
    // agreement.
    ASSERT_EQ(h.links->links.size(), 1u);
    EXPECT_FALSE(DialogManager::isShowing());

    // Nothing was left waiting: the next agreement asks again.
    h.links->accepts = true;
    agreeToReview();
    EXPECT_EQ(h.links->links.size(), 2u);
}

} // namespace
