/*
 * Checks what happens between choosing a photo and the end of its decoding. HeldWork keeps a
 * decode back until the test calls release, so a test can look at the application while it waits,
 * cancel the import, or take the application away. Meanwhile a locked BusyIndicator stands in the
 * dialog manager, invisible until BUSY_DELAY_MS has passed, and keeps input from the menus and
 * tools. ThreadedImport repeats the path with a real thread, whose result comes in as the clock
 * ticks, and ImportFacts drives a PhotoImport directly with work done inline.
 */
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/ToolsMenu.h"
#include "platform/display/Clip.h"
#include "platform/services/ThreadedWork.h"
#include "support/HeldWork.h"
#include "support/UserTexts.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace flows {
namespace {

using dialogs::DialogManager;
using lumeno::data::ToolTypes;
using lumeno::photos::BusyIndicator;
using lumeno::photos::PhotoImport;

// The application whose decoding waits for the test, with a photo open and edited once, so an
// import that changes nothing leaves two history entries, the edit undone, and a redo at stake.
class WaitingImport : protected HeldWorkHolder, public Flow {
protected:
    // Bases are constructed in the order listed, so HeldWorkHolder has to come before Flow: the
    // work must exist when Flow's callback hands it to the services.
    WaitingImport() : Flow(1024, 768, [this](lumeno::Services& services) { services.work = work; }) {
        open(jpeg("first.jpg", 800, 600));
        work->release();
        // The sharpening has to be over before the pixels are cloned, or it would later look like
        // a change made by the import under test.
        h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
        h.model().addBitmap(h.model().currentBitmap()->clone());
        // Steps back to the opened photo, so the history holds two entries and a redo is possible.
        // An import that cleared or cut the history would show in either.
        h.model().previousBitmap();
        photo = h.model().currentBitmap();
        pixels = photo->clone();
        loads = h.model().loadCount;
    }

    // Null when no dialog is up and also when the dialog is of another type, so a test for null
    // tells the busy notice from a save dialog or a message.
    BusyIndicator* notice() { return dynamic_cast<BusyIndicator*>(DialogManager::dialog().get()); }
    // Being in place is not enough: the notice is added at once and revealed later, and this asks
    // for both.
    bool noticeShown() { return DialogManager::isShowing() && notice() && notice()->isRevealed(); }
    // The first photo is 800 wide and this one 640, so the width alone tells which of them is
    // current.
    void openSecond() { open(jpeg("second.jpg", 640, 480)); }

    // Compares the bitmap by pointer and by pixels, since an import could replace the object or
    // alter it in place. A failed ASSERT here leaves only this helper, and the calling test goes
    // on.
    void expectUntouched() {
        ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
        EXPECT_EQ(h.model().currentBitmap(), photo);
        EXPECT_TRUE(h.model().redoEnabled());
        EXPECT_TRUE(samePixels(*photo, *pixels));
        EXPECT_EQ(h.mainView().imageView()->bitmapData(), photo);
    }

    raster::BitmapPtr photo;
    raster::BitmapPtr pixels;
    // The load count after the first photo, so the tests can state how many loads came later.
    int loads = 0;
};

TEST_F(WaitingImport, ShowsTheBusyNoticeOnlyOnceItHasWaited300msAndOpensThePhotoWhenItArrives) {
    openSecond();
    // The decode has been handed over but has not run, so what follows describes the waiting
    // state.
    ASSERT_EQ(work->held(), 1);
    // A load is counted when it begins. The same number is expected after the photo has arrived,
    // so the arrival does not count again.
    EXPECT_EQ(h.model().loadCount, loads + 1);
    expectUntouched();
    // Unseen and undimmed at first, yet in place.
    ASSERT_TRUE(DialogManager::isShowing());
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(DialogManager::isLocked());
    EXPECT_DOUBLE_EQ(notice()->alpha(), 0);
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->alpha(), 0);

    // A frame short of the delay, then a frame past it.
    h.clock.advance(PhotoImport::BUSY_DELAY_MS - 25);
    EXPECT_FALSE(noticeShown());
    h.clock.advance(50);
    ASSERT_TRUE(noticeShown());
    EXPECT_DOUBLE_EQ(notice()->alpha(), 1);
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->alpha(), DialogManager::OVERLAY_ALPHA);
    // The window goes on: the spinner turns with the frames.
    const int frame = notice()->spinner()->currentFrame();
    h.clock.advance(BusyIndicator::SPIN_STEP_MS + 1);
    EXPECT_NE(notice()->spinner()->currentFrame(), frame);

    work->release();
    // The notice goes with the arrival itself, without a frame in between.
    EXPECT_FALSE(DialogManager::isShowing());
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    const raster::BitmapPtr second = h.model().currentBitmap();
    EXPECT_EQ(second->width(), 640);
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), second);
    const std::uint64_t version = second->version();
    // The sharpening delay starts when the photo arrives, not when the file was chosen, so the
    // waiting time before it does not count.
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    EXPECT_GT(second->version(), version) << "sharpened a quarter second after it arrived";
    EXPECT_EQ(h.model().loadCount, loads + 1);
}

TEST_F(WaitingImport, AFileThatCannotBeDecodedSaysSoWhenItsDecodeArrives) {
    open(writeFile(QStringLiteral("words.jpg"), "just some words, no pixels"));
    h.clock.advance(PhotoImport::BUSY_DELAY_MS + 50);
    work->release();
    EXPECT_EQ(shownMessage(), QString::fromUtf8(user_texts::IMPORT_ERROR));
    // The error message takes the place of the locked notice and must not inherit its lock, or the
    // user could not dismiss it.
    EXPECT_FALSE(DialogManager::isLocked());
    expectUntouched();
}

// The parameter is the time in ms waited after the choice: 0 has the notice still invisible, and
// BUSY_DELAY_MS + 50 has it showing. Input has to be blocked in both states.
class TapsWhileWaiting : public WaitingImport, public testing::WithParamInterface<double> {};

TEST_P(TapsWhileWaiting, AndShortcutsReachNoMenuNorTool) {
    openSecond();
    h.clock.advance(GetParam());
    // Taken after openSecond, because that call browses too and would otherwise be counted as a
    // reaction to the taps.
    const int browsed = h.photoBrowser->browseCount();
    for (const auto* button :
         {saveMenu().undoButton().get(), saveMenu().redoButton().get(), saveMenu().saveButton().get(),
          saveMenu().openButton().get(), saveMenu().photoButton().get()})
        tap(*button);
    tap(*h.mainView().toolsMenu()->button(ToolTypes::EFFECTS));
    for (int key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_O, Qt::Key_S})
        h.stage->pressKey(key, {}, Qt::ControlModifier);
    // Gives anything the taps or keys might have begun time to show itself before the checks.
    h.clock.advance(600);
    EXPECT_EQ(h.photoBrowser->browseCount(), browsed);
    // Still the one decode: neither the open and photo buttons nor Ctrl+O started another.
    EXPECT_EQ(work->held(), 1);
    EXPECT_EQ(h.model().loadCount, loads + 1);
    EXPECT_EQ(h.mainView().currentTool(), nullptr);
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_NE(notice(), nullptr) << "no save dialog";
    expectUntouched();
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterTheNotice, TapsWhileWaiting,
                         testing::Values(0.0, PhotoImport::BUSY_DELAY_MS + 50));

// How long to wait before cancelling, in ms, and whether Escape or the notice's button does it.
// The button is used only after the notice is revealed; Escape must also work before that, at 100
// ms.
struct CancelCase {
    const char* name;
    double after;
    bool byKey;

    friend void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }
};

class Cancelling : public WaitingImport, public testing::WithParamInterface<CancelCase> {};

TEST_P(Cancelling, EndsTheImportAsIfNeverStartedAndDropsTheLateDecode) {
    openSecond();
    h.clock.advance(GetParam().after);
    if (GetParam().byKey)
        h.stage->pressKey(Qt::Key_Escape);
    else
        tap(*notice()->cancelButton());
    EXPECT_FALSE(DialogManager::isShowing());
    expectUntouched();

    // Runs the decode of the cancelled import to its end. Its result has no import to go to, so it
    // must neither change the model nor raise a message.
    work->release();
    // Long enough for the busy delay and the sharpening delay, so a timer left over from the
    // import would show its effect.
    h.clock.advance(1000);
    EXPECT_FALSE(DialogManager::isShowing()) << "no message for a dropped decode";
    expectUntouched();
    EXPECT_EQ(h.model().loadCount, loads + 1);

    // The menus answer again.
    tap(*saveMenu().redoButton());
    // Redo moves on to the edit that the constructor undid, which also proves that the cancelled
    // import left the redo in place.
    EXPECT_NE(h.model().currentBitmap(), photo);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Cancelling,
    testing::Values(CancelCase{"CancelOnTheNotice", PhotoImport::BUSY_DELAY_MS + 50, false},
                    CancelCase{"EscapeOnTheNotice", PhotoImport::BUSY_DELAY_MS + 50, true},
                    CancelCase{"EscapeBeforeTheNotice", 100, true}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(WaitingImport, APhotoHandedOverWhileOneIsOpeningIsIgnored) {
    openSecond();
    // A dropped file does not pass through the menus that the notice blocks, so the import itself
    // has to turn it away. No second decode is queued and no load is counted.
    h.fileDrops.drop({jpeg("third.jpg", 320, 240)});
    EXPECT_EQ(work->held(), 1);
    EXPECT_EQ(h.model().loadCount, loads + 1);
    work->release();
    EXPECT_EQ(h.model().currentBitmap()->width(), 640);
    // Photo loads the last choice: the second photo, not the one ignored.
    press(lumeno::view::events::SaveMenuEvent::PHOTO_CLICKED);
    ASSERT_EQ(work->held(), 1);
    work->release();
    // The second photo is 640 wide and the ignored one 320, so the width shows which path was
    // remembered.
    EXPECT_EQ(h.model().currentBitmap()->width(), 640);
}

TEST_F(WaitingImport, ADecodeArrivingAfterTheApplicationHasGoneIsDropped) {
    openSecond();
    h.app.reset();
    // The decode ends after the import that asked for it was destroyed, and its completion must
    // not touch that object.
    work->release();
    EXPECT_EQ(work->held(), 0);
}

// A base and not a member of ThreadedImport, because Flow's callback assigns the pointer. A member
// would be constructed only after Flow and could not yet be assigned to.
struct ThreadedWorkHolder {
    std::shared_ptr<platform::services::ThreadedWork> work;
};

// The desktop's work: the decode runs on a thread of its own while the frames go on.
class ThreadedImport : protected ThreadedWorkHolder, public Flow {
protected:
    ThreadedImport()
        : Flow(1024, 768, [this](lumeno::Services& services) {
              work = std::make_shared<platform::services::ThreadedWork>(h.clock);
              services.work = work;
          }) {}
    // The work leaves the clock it hands ends back on before the clock goes.
    ~ThreadedImport() override {
        h.app.reset();
        work.reset();
    }
};

TEST_F(ThreadedImport, OpensThePhotoAtAFrameAfterItsDecodeReturned) {
    open(jpeg("photo.jpg", 800, 600));
    // Yielding lets the decoding thread run, and each tick lets a finished decode be delivered on
    // this thread. The bound turns a decode that never ends into a failed check instead of a test
    // that hangs.
    for (int i = 0; i < 1'000'000 && work->pending() > 0; ++i) {
        std::this_thread::yield();
        h.clock.advanceTicks(1);
    }
    ASSERT_EQ(work->pending(), 0);
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap()->width(), 800);
    EXPECT_FALSE(DialogManager::isShowing());
}

TEST_F(ThreadedImport, RefusesANamedPipeWithoutWaitingForItsWriter) {
    const QString path = QDir(files.path()).filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A writer that never writes nor closes, until the test is done.
    const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    // Opened for reading and writing, the pipe has a writer but no data. A plain read from it
    // would neither return bytes nor reach an end.
    ASSERT_GE(writer, 0);
    open(path);
    for (int i = 0; i < 1'000'000 && work->pending() > 0; ++i) {
        std::this_thread::yield();
        h.clock.advanceTicks(1);
    }
    // An EXPECT and not an ASSERT, so that a failure still reaches the close below. Closing the
    // writer gives a blocked reader its end of file, and the second loop then lets that decode
    // finish.
    EXPECT_EQ(work->pending(), 0);
    ::close(writer);
    for (int i = 0; i < 1'000'000 && work->pending() > 0; ++i) {
        std::this_thread::yield();
        h.clock.advanceTicks(1);
    }
    EXPECT_EQ(shownMessage(), QString::fromUtf8(user_texts::IMPORT_ERROR));
    // This fixture opens no photo of its own, so a refused file leaves the history empty.
    EXPECT_TRUE(h.model().bitmapHistory().empty());
}

// The import on its own, without the application around it.
class ImportFacts : public testing::Test {
protected:
    // The view has to be on a stage of known size, because the photo is fitted to the stage: 1024
    // x 768 gives the limit of 652 used below.
    ImportFacts() {
        stage->resize(1024, 768);
        stage->addChild(view);
    }

    // The same path is used on each call, so a second call replaces the contents of the file. The
    // bytes are flushed when the QFile is destroyed on return, before the caller reads them.
    QString writeFile(const QByteArray& bytes) {
        const QString path = QDir(files.path()).filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir files;
    // The order of these members matters: the stage is built with the clock, the model with the
    // bus, and the import with the model and the view. Each has to be declared after what it
    // refers to.
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<platform::display::Container> view = std::make_shared<platform::display::Container>();
    platform::events::EventDispatcher bus;
    lumeno::model::MainModel model{bus};
    // InlineWork decodes within the call, so a test can check the result directly after open
    // without moving a clock.
    PhotoImport import{model, *view, std::make_shared<platform::services::InlineWork>()};
};

TEST_F(ImportFacts, RemembersTheFileAsReadAndHowItWasBroughtToTheStage) {
    const QByteArray bytes = photo_fixtures::jpegWithOrientation(quarters(1600, 1200), 6);
    const QString path = writeFile(bytes);
    EXPECT_FALSE(import.lastImport());
    import.open(path);
    ASSERT_TRUE(import.lastImport());
    const lumeno::photos::ImportedPhoto& facts = *import.lastImport();
    EXPECT_EQ(facts.file.path, path.toStdString());
    // Size and hash describe the bytes of the file as stored, not the bitmap after turning and
    // scaling.
    EXPECT_EQ(facts.file.size, bytes.size());
    EXPECT_EQ(facts.file.modified, QFileInfo(path).lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(facts.file.sha1,
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString());
    EXPECT_EQ(facts.orientation, 6);
    // The stored 1600 x 1200 stands upright as 1200 x 1600, and its shorter side of 1200 is
    // brought to 652. That also gives the width of 652 below.
    EXPECT_DOUBLE_EQ(facts.originalScale, 1200 / 652.0);
    EXPECT_EQ(import.originalScale(), facts.originalScale);
    EXPECT_EQ(model.currentBitmap()->width(), 652) << "stood upright";

    // A file that cannot be read keeps the facts of the photo still shown.
    writeFile("no pixels here");
    import.load();
    EXPECT_EQ(import.lastImport()->file.sha1, facts.file.sha1);
}

} // namespace
} // namespace flows
