/*
 * Checks how the application's counters travel between a settings file and the model. The start-up
 * tests run an AppHarness on a temporary folder with no file, a valid file or garbage, then look
 * at the analytics reports and the model. The last test goes the other way, changing the model,
 * dispatching a save event and reading the file back.
 */
#include "lumeno/data/SettingsFile.h"
#include "lumeno/events/SettingsEvent.h"
#include "support/AppHarness.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lumeno::data::SaveData;
using lumeno::data::SettingsFile;

namespace {

// The reports are copied out before the harness is destroyed at the end of the call, so the
// application is gone when the caller reads the folder.
std::vector<std::string> startReports(const QString& folder) {
    AppHarness h(1024, 768, 160, folder);
    return h.analytics->reports;
}

} // namespace

TEST(SettingsCommand, TheFirstRunReportsTheInstallBeforeHomeAndCreatesTheFile) {
    QTemporaryDir folder;
    std::vector<std::string> reports = startReports(folder.path());
    ASSERT_EQ(reports.size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the report begins with this text, whatever follows it.
    EXPECT_EQ(reports[0].rfind("event Install/", 0), 0u) << reports[0];
    EXPECT_EQ(reports[1], "page home");

    std::optional<SaveData> stored = SettingsFile(folder.path()).load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, SaveData{});
}

TEST(SettingsCommand, ALaterRunLoadsTheCountersAndReportsNoInstall) {
    QTemporaryDir folder;
    SaveData data;
    data.saveCount = 2;
    data.loadCount = 5;
    data.initToken = "token";
    ASSERT_TRUE(SettingsFile(folder.path()).save(data));

    AppHarness h(1024, 768, 160, folder.path());
    EXPECT_EQ(h.analytics->reports, std::vector<std::string>{"page home"});
    EXPECT_EQ(h.model().saveCount, 2);
    EXPECT_EQ(h.model().loadCount, 5);
    EXPECT_FALSE(h.model().reviewPrompt);
    EXPECT_EQ(h.model().initToken, "token");
}

TEST(SettingsCommand, ADamagedFileIsIgnoredAndLeftAlone) {
    QTemporaryDir folder;
    const QByteArray garbage("not a settings file");
    {
        // The end of this block destroys the QFile, which flushes and closes it before the
        // application starts.
        QFile file(SettingsFile(folder.path()).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    AppHarness h(1024, 768, 160, folder.path());
    // A file that can't be read still counts as an earlier run, so no install is reported.
    EXPECT_EQ(h.analytics->reports, std::vector<std::string>{"page home"});
    EXPECT_EQ(h.model().saveCount, 0);

    QFile file(SettingsFile(folder.path()).path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(SettingsCommand, SaveWritesTheModelsCounters) {
    AppHarness h;
    h.model().saveCount = 3;
    h.model().reviewPrompt = true;
    h.app->mainContext().bus().dispatchEvent(
        lumeno::events::SettingsEvent(lumeno::events::SettingsEvent::SAVE));

    std::optional<SaveData> stored = SettingsFile(h.settingsFolder).load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->saveCount, 3);
    EXPECT_TRUE(stored->reviewPrompt);
}
