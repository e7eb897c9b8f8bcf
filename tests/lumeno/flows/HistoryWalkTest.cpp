/*
 * Walks a photo's edit history back and forth after its entries have been dropped for lack of
 * budget, and checks that dropped entries are recomputed to the same pixels. editWithoutBudget
 * builds the history and keeps a copy of each entry; showsMade compares the current entry with its
 * copy by index. HistoryWalkFlow holds background work until the test calls release(), so a
 * recompute can be caught halfway; InlineHistoryWalk lets it finish within the call. In both, the
 * photo must be open and sharpened before the edits, because sharpening changes its bitmap in
 * place.
 */
#include "lumeno/view/HistoryWalk.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/flows/ToolFlow.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "lumeno/view/MainViewMediator.h"
#include "picture/recipe/Replay.h"
#include "platform/display/ScrollPane.h"
#include "support/HeldWork.h"
#include "support/PixelLimit.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace flows {
namespace {

using dialogs::DialogManager;
using lumeno::photos::BusyIndicator;
using lumeno::photos::PhotoImport;
using lumeno::view::HistoryWalk;

// Twelve edits made at once through the model on the photo shown, with no budget: every entry
// but the import, the current one and its neighbours is dropped. made gets a copy of each entry
// as it was made, the photo first.
inline void editWithoutBudget(AppHarness& h, std::vector<raster::BitmapPtr>& made) {
    h.model().setHistoryBudget(0);
    // Cloned, so that no later change to the model's bitmap can reach the expected pixels. This is
    // made[0], matching history index 0 if the photo is the sole entry so far.
    made.push_back(h.model().currentBitmap()->clone());
    const recipe::Step steps[] = {recipe::BrightnessStep{0.7, 0.4}, recipe::VintageStep{},
                                  recipe::ColorStep{0.2, 0.8}, recipe::SepiaStep{}};
    for (int i = 0; i < 12; ++i) {
        const recipe::Step& step = steps[i % 4];
        // Each step works on the result of the one before, and the four kinds repeat three times.
        // The history ends with 13 entries at index 12, of which 0, 11 and 12 keep their bitmaps.
        raster::BitmapPtr next = recipe::Replay::apply(step, h.model().currentBitmap());
        made.push_back(next->clone());
        h.model().addBitmap(next, step);
    }
}

// Pixels are compared with the copy, since a recomputed entry is a new bitmap; the view is
// compared by pointer, as it must show the model's own object. Needs made to have an element for
// the current history index.
inline bool showsMade(AppHarness& h, const std::vector<raster::BitmapPtr>& made) {
    const auto index = static_cast<std::size_t>(h.model().historyIndex());
    return samePixels(*h.model().currentBitmap(), *made[index]) &&
           h.mainView().imageView()->bitmapData() == h.model().currentBitmap();
}

// The application whose background work waits for the test, a photo open and sharpened, then
// edited without a budget.
class HistoryWalkFlow : protected HeldWorkHolder, public Flow {
protected:
    // HeldWorkHolder is the first base so that work exists by the time Flow's constructor runs
    // this lambda.
    HistoryWalkFlow() : Flow(1024, 768, [this](lumeno::Services& services) { services.work = work; }) {
        open(jpeg("photo.jpg", 320, 240));
        // The photo's decode is held too: without this release there would be no photo to edit.
        work->release();
        h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
        editWithoutBudget(h, made);
    }

    void undo() { tap(*saveMenu().undoButton()); }
    void redo() { tap(*saveMenu().redoButton()); }
    // Null when no dialog is up or when the one up is of another class.
    BusyIndicator* notice() { return dynamic_cast<BusyIndicator*>(DialogManager::dialog().get()); }
    bool showsMade() { return flows::showsMade(h, made); }

    std::vector<raster::BitmapPtr> made;
};

// From index 12 the undo lands on 11, a kept neighbour, so nothing is waited for. Entry 10 was
// dropped, and its recompute is the one piece of work held.
TEST_F(HistoryWalkFlow, AnUndoIsAtOnceAndItsNextNeighbourIsMadeAheadOfTime) {
    undo();
    EXPECT_EQ(h.model().historyIndex(), 11);
    EXPECT_TRUE(showsMade());
    EXPECT_FALSE(DialogManager::isShowing());
    ASSERT_EQ(work->held(), 1);
    EXPECT_FALSE(h.model().bitmapHistory()[10]);
    work->release();
    ASSERT_TRUE(h.model().bitmapHistory()[10]);
    EXPECT_TRUE(samePixels(*h.model().bitmapHistory()[10], *made[10]));
    undo();
    EXPECT_EQ(h.model().historyIndex(), 10);
    EXPECT_TRUE(showsMade());
}

TEST_F(HistoryWalkFlow, AStepAskedForWhileItsEntryIsMadeWaitsBehindItTakingNoPresses) {
    undo();
    // Counted from after the first undo, so the single change expected below is the move from 11
    // to 10.
    int changes = 0;
    h.app->mainContext().bus().addEventListener(lumeno::events::ModelEvent::BITMAP_CHANGED,
                                                [&](platform::events::Event&) { ++changes; });
    undo();
    EXPECT_EQ(h.model().historyIndex(), 11);
    EXPECT_EQ(changes, 0);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(DialogManager::isLocked());
    EXPECT_FALSE(notice()->isRevealed());
    // The workspace takes no presses meanwhile: the redo button is under the modal.
    redo();
    EXPECT_EQ(h.model().historyIndex(), 11);
    h.clock.advance(HistoryWalk::BUSY_DELAY_MS + 50);
    EXPECT_TRUE(notice()->isRevealed());
    work->release();
    EXPECT_EQ(h.model().historyIndex(), 10);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(showsMade());
    EXPECT_FALSE(DialogManager::isShowing());
    // And the walk goes on ahead.
    EXPECT_EQ(work->held(), 1);
}

TEST_F(HistoryWalkFlow, EscapeDropsTheWaitingStepAndTheEntryStillComesBack) {
    undo();
    undo();
    ASSERT_NE(notice(), nullptr);
    // Escape gives up the move, not the recompute: the release still fills entry 10 while the
    // index stays at 11, and the next undo needs no wait.
    h.stage->pressKey(Qt::Key_Escape);
    EXPECT_FALSE(DialogManager::isShowing());
    work->release();
    EXPECT_EQ(h.model().historyIndex(), 11);
    EXPECT_TRUE(h.model().bitmapHistory()[10]);
    undo();
    EXPECT_EQ(h.model().historyIndex(), 10);
    EXPECT_TRUE(showsMade());
}

TEST_F(HistoryWalkFlow, AnImportInTheMiddleOfARecomputeStartsAfreshAndDropsItsEnd) {
    undo();
    ASSERT_EQ(work->held(), 1);
    // A photo handed over while the entry is made ahead of time: its decode waits behind it.
    h.fileDrops.drop({jpeg("second.jpg", 200, 150)});
    ASSERT_EQ(work->held(), 2);
    work->release();
    work->release();
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().bitmapHistory().front()->width(), 200);
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);

    // The other way round: the new history arrives first and the old end is dropped when it comes.
    h.model().addBitmap(h.model().currentBitmap()->clone(), recipe::BrightnessStep{});
    h.model().addBitmap(h.model().currentBitmap()->clone(), recipe::BrightnessStep{});
    h.model().addBitmap(h.model().currentBitmap()->clone(), recipe::BrightnessStep{});
    undo();
    ASSERT_EQ(work->held(), 1);
    const raster::BitmapPtr photo = fixtures::noiseBitmap(100, 80, 3, false);
    h.model().clearHistory();
    h.model().addImport(photo, recipe::Import{std::nullopt, 100, 80, 1, 1});
    work->release();
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_FALSE(DialogManager::isShowing());
}

TEST_F(HistoryWalkFlow, ARecomputeOutOfMemorySaysSoAndLeavesTheIndex) {
    undo();
    undo();
    {
        // The limit ends with this block, so the held recompute fails under it and the later undo
        // has memory again.
        PixelLimit limit(100);
        work->release();
    }
    EXPECT_EQ(h.model().historyIndex(), 11);
    EXPECT_EQ(shownMessage(), QString::fromLatin1(lumeno::view::MainViewMediator::OUT_OF_MEMORY_MESSAGE));
    tapButton(QStringLiteral("Ok"));
    h.clock.advance(500);
    // Asked again, it is made again, at once: it fits in a frame.
    undo();
    EXPECT_EQ(h.model().historyIndex(), 10);
    EXPECT_TRUE(showsMade());
    // This is the neighbour of entry 10 being made ahead, which goes to the worker however short
    // it is; entry 10 itself was made within the tap.
    EXPECT_EQ(work->held(), 1);
}

// Without a worker (InlineWork) every recompute ends in the tap.
class InlineHistoryWalk : public ToolFlow {};

TEST_F(InlineHistoryWalk, AFullWalkBackAndForthShowsEveryEntryAsItWasMade) {
    open(jpeg("photo.jpg", 320, 240));
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    std::vector<raster::BitmapPtr> made;
    editWithoutBudget(h, made);
    for (int i = 0; i < 12; ++i) {
        tap(*saveMenu().undoButton());
        // Asserted first, because showsMade uses the index to pick the copy. It runs from 11 down
        // to 0, where undo is disabled.
        ASSERT_EQ(h.model().historyIndex(), 11 - i);
        EXPECT_TRUE(showsMade(h, made)) << "back at " << 11 - i;
    }
    EXPECT_FALSE(h.model().undoEnabled());
    for (int i = 0; i < 12; ++i) {
        tap(*saveMenu().redoButton());
        ASSERT_EQ(h.model().historyIndex(), i + 1);
        EXPECT_TRUE(showsMade(h, made)) << "forth at " << i + 1;
    }
}

TEST_F(InlineHistoryWalk, AStepWaitingForARecomputeLongerThanAFrameIsTakenWhenItEndsInTheCall) {
    open(jpeg("photo.jpg", 1024, 768));
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    h.model().setHistoryBudget(0);
    std::vector<raster::BitmapPtr> made{h.model().currentBitmap()->clone()};
    for (int i = 0; i < 6; ++i) {
        raster::BitmapPtr next = recipe::Replay::apply(recipe::VintageStep{}, h.model().currentBitmap());
        made.push_back(next->clone());
        h.model().addBitmap(next, recipe::VintageStep{});
    }
    {
        // The neighbour's recompute ahead of time fails and is not tried again ahead of time.
        PixelLimit limit(100);
        tap(*saveMenu().undoButton());
    }
    // Six edits put the index at 6, so the undo reaches the kept entry 5 and entry 4 stays empty
    // after its failed recompute.
    ASSERT_EQ(h.model().historyIndex(), 5);
    ASSERT_FALSE(h.model().bitmapHistory()[4]);
    const std::optional<lumeno::model::MainModel::Recompute> work = h.model().recomputeOf(4);
    ASSERT_TRUE(work);
    ASSERT_GT(work->milliseconds, HistoryWalk::FRAME_MS) << "a replay that fits in a frame runs another way";
    tap(*saveMenu().undoButton());
    EXPECT_EQ(h.model().historyIndex(), 4);
    EXPECT_TRUE(showsMade(h, made));
    EXPECT_FALSE(DialogManager::isShowing());
}

TEST_F(InlineHistoryWalk, TheEffectsPanelsCopiesCountInTheBudget) {
    open(jpeg("photo.jpg", 320, 240));
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    auto panel = fromBar<lumeno::panels::EffectsPanel>(lumeno::data::ToolTypes::EFFECTS);
    ASSERT_TRUE(panel);
    for (const char* label : {"B & W", "Vignette", "Red Pop"}) {
        // Scrolled to before its bounds are taken, so that the tap lands where the row now is.
        panel->scrollPane()->setScrollPosition({0, panel->row(label)->y()});
        h.tap(panel->row(label)->bounds(nullptr).center());
        h.clock.advanceTicks(1);
    }
    ASSERT_EQ(panel->historyDepth(), 3u);
    const std::size_t copy = h.model().currentBitmap()->pixelCount() * 4;
    EXPECT_EQ(h.model().toolBytes(), 3 * copy);
    // One copy for the photo and three for the panel: at 320 by 240 and four bytes a pixel,
    // 307,200 bytes each and 1,228,800 together.
    EXPECT_EQ(h.model().accountedBytes(), copy + 3 * copy);
    apply(panel.get());
    EXPECT_EQ(h.model().toolBytes(), 0u);
    // A bitmap held by several entries counts once, and dropped entries, which are null, count
    // nothing.
    std::unordered_set<const raster::BitmapData*> held;
    std::size_t bytes = 0;
    for (const raster::BitmapPtr& bitmap : h.model().bitmapHistory())
        if (bitmap && held.insert(bitmap.get()).second)
            bytes += bitmap->pixelCount() * 4;
    EXPECT_EQ(h.model().accountedBytes(), bytes);
}

} // namespace
} // namespace flows
