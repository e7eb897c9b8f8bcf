/*
 * Starts the whole application in a test harness and checks the state it reaches: views with their
 * mediators, stacking order, menus and the first photo. Further tests send tool events through the
 * main view and follow them to the model and the image view. The rest deal with files found at the
 * start, such as leftovers of interrupted writes or FIFOs, and with dialogs at the end. Time moves
 * only when a test advances the harness clock.
 */
#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/WelcomeView.h"
#include "platform/services/FileWriter.h"
#include "support/AppHarness.h"
#include "support/FifoWatchdog.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using lumeno::events::ToolDialogEvent;

namespace {
// Each call makes a new bitmap with the same opaque grey pixels, so the comparisons below tell
// bitmaps apart by identity, not by content.
raster::BitmapPtr photo() {
    return std::make_shared<raster::BitmapData>(40, 30, false, 0xFF808080);
}
} // namespace

TEST(Startup, StartsTheContextAndMediatesEveryWorkspaceView) {
    AppHarness h;
    lumeno::MainContext& context = h.app->mainContext();
    ASSERT_TRUE(context.started());
    lumeno::MediatorMap& mediators = *context.mediatorMap();
    EXPECT_TRUE(mediators.hasMediator(h.mainView()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().imageView()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().toolsMenu()));
    EXPECT_TRUE(mediators.hasMediator(*h.mainView().saveMenu()));
    // The welcome view is the one child here that works without a mediator.
    EXPECT_FALSE(mediators.hasMediator(*h.mainView().welcomeView()));
    ASSERT_FALSE(h.analytics->reports.empty());
    EXPECT_EQ(h.analytics->reports.back(), "page home");
}

TEST(Startup, StacksTheWorkspaceInDisplayOrder) {
    AppHarness h;
    lumeno::view::MainView& view = h.mainView();
    EXPECT_EQ(view.getChildIndex(*view.welcomeView()), 0);
    EXPECT_EQ(view.getChildIndex(*view.imageView()), 1);
    EXPECT_EQ(view.getChildIndex(*view.toolsMenu()), 2);
    EXPECT_EQ(view.getChildIndex(*view.saveMenu()), 3);
}

TEST(Startup, ShowsTheMenusOneSecondLaterAndDimsTheToolsMenuWithoutAPhoto) {
    AppHarness h;
    EXPECT_FALSE(h.mainView().menusVisible());
    EXPECT_FALSE(h.mainView().saveMenu()->isVisible());
    EXPECT_DOUBLE_EQ(h.mainView().toolsMenu()->alpha(), 0.3);
    EXPECT_FALSE(h.mainView().toolsMenu()->takesInput());

    // The steps stop at 980 and 1020, either side of the 1000 mark, which leaves room for a tick
    // that does not land on it exactly.
    h.clock.advance(980);
    EXPECT_FALSE(h.mainView().menusVisible());
    h.clock.advance(40);
    EXPECT_TRUE(h.mainView().menusVisible());
    EXPECT_TRUE(h.mainView().saveMenu()->isVisible());
}

TEST(Startup, TheFirstPhotoHidesTheWelcomeArtAndEnablesTheToolsMenu) {
    AppHarness h;
    raster::BitmapPtr first = photo();
    h.model().addBitmap(first);
    EXPECT_FALSE(h.mainView().welcomeView()->isVisible());
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), first);
    EXPECT_DOUBLE_EQ(h.mainView().toolsMenu()->alpha(), 1.0);
    EXPECT_TRUE(h.mainView().toolsMenu()->takesInput());
}

TEST(Startup, ApplyAddsTheBitmapAndClearsTheTool) {
    AppHarness h;
    h.model().addBitmap(photo());
    h.model().setCurrentTool("brightness");
    raster::BitmapPtr edited = photo();

    // The event goes in at the main view, so this covers the whole way through its mediator to the
    // model and back to the image view.
    h.mainView().dispatchEvent(ToolDialogEvent(ToolDialogEvent::APPLY, edited));
    EXPECT_EQ(h.model().currentBitmap(), edited);
    // The first photo has index 0, so the applied edit is at 1.
    EXPECT_EQ(h.model().historyIndex(), 1);
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), edited);
}

TEST(Startup, DiscardClearsTheToolAndKeepsTheHistory) {
    AppHarness h;
    raster::BitmapPtr original = photo();
    h.model().addBitmap(original);
    h.model().setCurrentTool("color");

    h.mainView().dispatchEvent(ToolDialogEvent(ToolDialogEvent::DISCARD));
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(h.model().currentBitmap(), original);
    // A history of one shows that discarding neither added a bitmap nor removed the original.
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
}

// Writes killed halfway in an earlier run left their temporary files beside the settings and the
// saved photos.
TEST(Startup, RemovesWhatInterruptedWritesLeftInTheSettingsAndPhotoFolders) {
    using platform::services::FileWriter;
    const QStringList leftovers{".data.dat.0123abcd.part", ".analytics.id.89abcdef.part"};
    // The callback plants the files before the application starts, as the cleanup under test is
    // part of the start.
    AppHarness h(1024, 768, 160, {}, [&](lumeno::Services& services) {
        for (const QString& name : leftovers)
            ASSERT_TRUE(FileWriter::write(QDir(services.settingsFolder).filePath(name), "half").ok);
        ASSERT_TRUE(QDir().mkpath(services.photoFolder));
        // Only the first is a leftover, with its leading dot and ".part" ending. The finished
        // photo beside it must survive.
        for (const char* name : {".LMN-1.png.0123abcd.part", "LMN-1.png"})
            ASSERT_TRUE(FileWriter::write(QDir(services.photoFolder).filePath(name), "photo").ok);
    });
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(QDir(h.settingsFolder).filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(h.settingsFolder).filePath("data.dat")));
    // Without the Hidden flag a leftover starting with a dot would be missing from the list on
    // Unix, and the check would pass for the wrong reason.
    EXPECT_EQ(QDir(h.photoFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"LMN-1.png"});
}

// FIFOs in place of the settings files used to hold the start for ever, each read or write
// waiting for a partner that never came. The start goes on as a first one, and leaves them.
TEST(Startup, FifosInPlaceOfTheSettingsFilesAreNeverWaitedOn) {
    QTemporaryDir folder;
    QStringList fifos;
    for (const char* name : {"data.dat", "preferences.txt", "analytics.id"}) {
        fifos << QDir(folder.path()).filePath(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifos.back()).constData(), 0600), 0);
    }
    // Watching begins before the harness exists, because the start itself reads these files.
    fixtures::FifoWatchdog watchdog(fifos);
    {
        AppHarness h(1024, 768, 160, folder.path());
        ASSERT_TRUE(h.app->mainContext().started());
        // With no settings to read, the counts begin at zero, as on a first start.
        EXPECT_EQ(h.model().loadCount, 0);
        EXPECT_EQ(h.model().saveCount, 0);
    }
    EXPECT_FALSE(watchdog.finish()) << "waited on a FIFO";
    for (const QString& fifo : fifos) {
        struct stat status {};
        EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
            << fifo.toStdString();
    }
}

// A dialog runs its tweens on the application's clock, so none may outlive the application: a
// dialog left for the next start to close would stop its tweens on a clock already gone.
TEST(Startup, AClosingApplicationTakesItsDialogsWithIt) {
    // A weak pointer observes the dialog without keeping it alive, so expiry proves that the
    // application let go of it.
    std::weak_ptr<platform::display::DisplayObject> shown;
    {
        AppHarness h;
        shown = dialogs::DialogManager::showDialog<lumeno::dialogs::SimpleDialog>();
        ASSERT_FALSE(shown.expired());
    }
    EXPECT_TRUE(shown.expired());
    // The manager is static and outlives the harness, so it must hold neither the dialog nor its
    // overlay when the next start begins.
    EXPECT_FALSE(dialogs::DialogManager::dialog());
    EXPECT_FALSE(dialogs::DialogManager::overlay());
}
