/*
 * Feeds files and choices to the harness's photo browser, file drops and start files, then judges
 * each route by what it leaves in the model: the current bitmap, the history's length and the load
 * counter, often with the last page reported. Tests that expect no change first put in a bitmap of
 * their own and compare pointers afterwards. Where a route depends on services present at start, a
 * fixture derived from Flow hands its base a function that alters them before the application
 * runs.
 */
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "support/UserTexts.h"

// The ways a photo reaches the import from the bottom menu and the desktop: the library browser,
// files dropped on the window, the file named at start, and the fallback photo where there is no
// library.
namespace flows {
namespace {

using lumeno::view::events::SaveMenuEvent;

// Each call makes a new object, so an equal pointer later means that this very bitmap is still
// current.
raster::BitmapPtr someEdit() {
    return std::make_shared<raster::BitmapData>(80, 60, false, 0xFF336699);
}

TEST_F(Flow, ABrowserClosedWithoutAChoiceChangesNothing) {
    const raster::BitmapPtr photo = someEdit();
    h.model().addBitmap(photo);
    // The answer is queued before the tap; an empty one stands for closing the browser.
    h.photoBrowser->addPick(std::nullopt);
    tap(*saveMenu().openButton());
    EXPECT_EQ(h.photoBrowser->browseCount(), 1);
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().loadCount, 0);
    // The page is reported for the click even though nothing was loaded.
    EXPECT_EQ(reports().back(), "page loadImage");
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
}

TEST_F(Flow, ADroppedFileOpensLikeAChosenOneClosingTheToolAndPhotoReloadsIt) {
    ASSERT_TRUE(h.fileDrops.accepts());
    h.model().addBitmap(someEdit());
    h.model().setCurrentTool(std::string("brightness"));

    // Orientation 6 is a quarter turn, so the 1600 × 1200 file stands upright as 3 to 4. The
    // import shrinks it in that shape: 869 × 0.75 is 651.75, hence 652.
    h.fileDrops.drop({jpeg("dropped.jpg", 1600, 1200, 6)});
    EXPECT_EQ(h.model().currentTool(), std::nullopt);
    const raster::BitmapPtr dropped = h.model().currentBitmap();
    EXPECT_EQ(dropped->width(), 652);
    EXPECT_EQ(dropped->height(), 869);
    EXPECT_EQ(h.model().loadCount, 1);
    EXPECT_EQ(reports().back(), "page loadImage");

    // Loading the file again gives a new bitmap of the same height, so the pointer tells the two
    // apart. The page reported differs from the drop's although the file is the same.
    press(SaveMenuEvent::PHOTO_CLICKED);
    EXPECT_NE(h.model().currentBitmap(), dropped);
    EXPECT_EQ(h.model().currentBitmap()->height(), 869);
    EXPECT_EQ(h.model().loadCount, 2);
    EXPECT_EQ(reports().back(), "page loadCamera");
}

TEST_F(Flow, OfSeveralDroppedFilesTheFirstThatCanBeReadOpensAndTheOthersAreIgnored) {
    const QString notAPhoto = writeFile("notes.jpg", "just some words");
    const QString portrait = jpeg("portrait.jpg", 1200, 1600);
    const QString landscape = jpeg("landscape.jpg", 1600, 1200);
    // The first file cannot be decoded and the second does not exist. The two good ones differ in
    // shape, so a height above the width proves that the portrait was taken.
    h.fileDrops.drop({notAPhoto, QDir(files.path()).filePath("gone.jpg"), portrait, landscape});
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap()->width(), 652);
    EXPECT_EQ(h.model().currentBitmap()->height(), 869);
    // The whole drop counts as one load, however many files were tried.
    EXPECT_EQ(h.model().loadCount, 1);
    EXPECT_FALSE(dialogs::DialogManager::isShowing());

    // Photo loads the one that opened again, not a file skipped or ignored.
    press(SaveMenuEvent::PHOTO_CLICKED);
    EXPECT_EQ(h.model().currentBitmap()->height(), 869);
    EXPECT_EQ(h.model().loadCount, 2);
}

TEST_F(Flow, SeveralDroppedFilesNoneOfThemReadableShowTheErrorOnce) {
    const raster::BitmapPtr photo = someEdit();
    h.model().addBitmap(photo);
    h.fileDrops.drop({writeFile("a.png", "no pixels"), writeFile("b.jpg", "")});
    // The counter goes up although nothing opened, so it counts the attempt and not its success.
    EXPECT_EQ(h.model().loadCount, 1);
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_EQ(shownMessage(), QString::fromUtf8(user_texts::IMPORT_ERROR));
}

TEST_F(Flow, AFileDroppedWhileTheSaveDialogIsOpenIsLeftAlone) {
    const raster::BitmapPtr photo = someEdit();
    h.model().addBitmap(photo);
    tap(*saveMenu().saveButton());
    ASSERT_NE(shownDialog<lumeno::dialogs::SaveDialog>(), nullptr);
    h.fileDrops.drop({jpeg("dropped.jpg", 800, 600)});
    EXPECT_EQ(h.model().currentBitmap(), photo);
    // Still zero, unlike after unreadable files: the import was not even tried.
    EXPECT_EQ(h.model().loadCount, 0);
    EXPECT_NE(shownDialog<lumeno::dialogs::SaveDialog>(), nullptr);
}

class StartFile : public Flow {
protected:
    // The function runs while the base class is being constructed, so it may use only what Flow
    // has set up by then; members added to this class would not exist yet. Orientation 8 is the
    // quarter turn opposite to 6, so the opened photo is again upright.
    StartFile()
        : Flow(1024, 768, [this](lumeno::Services& services) {
              services.startFiles = {writeFile("start.txt.jpg", "no photo"), jpeg("start.jpg", 1600, 1200, 8),
                                     jpeg("ignored.jpg", 800, 600)};
          }) {}
};

TEST_F(StartFile, TheFirstThatCanBeReadIsOpenedOnceAtStartLikeAChosenPhoto) {
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap()->width(), 652);
    EXPECT_EQ(h.model().currentBitmap()->height(), 869);
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), h.model().currentBitmap());
    EXPECT_EQ(h.model().loadCount, 1);
    EXPECT_EQ(countOf("page loadImage"), 1);
    // The count above proves that the load was reported. A missing "page home" would give the end
    // of the list and fail here too, so this checks both its presence and the order.
    EXPECT_LT(std::find(reports().begin(), reports().end(), "page home"),
              std::find(reports().begin(), reports().end(), "page loadImage"));
}

class WithoutLibrary : public Flow {
protected:
    WithoutLibrary()
        : Flow(1024, 768, [](lumeno::Services& services) {
              services.photoBrowser = std::make_shared<PhotoBrowserFake>(false);
          }) {}
};

TEST_F(WithoutLibrary, PhotoAndOpenLoadTheTestImageUpright) {
    // The desktop has no camera: the bar offers no photo button.
    EXPECT_EQ(saveMenu().photoButton()->stage(), nullptr);
    // Sent as an event because the button is not on the stage and cannot be tapped.
    press(SaveMenuEvent::PHOTO_CLICKED);
    ASSERT_NE(h.model().currentBitmap(), nullptr);
    EXPECT_GT(h.model().currentBitmap()->height(), h.model().currentBitmap()->width());
    EXPECT_EQ(reports().back(), "page loadCamera");

    const raster::BitmapPtr first = h.model().currentBitmap();
    tap(*saveMenu().openButton());
    // A new bitmap of the same width: the image was loaded again, not kept from the first time.
    EXPECT_NE(h.model().currentBitmap(), first);
    EXPECT_EQ(h.model().currentBitmap()->width(), first->width());
    EXPECT_EQ(reports().back(), "page loadImage");
    EXPECT_EQ(h.model().loadCount, 2);
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
}

} // namespace
} // namespace flows
