/*
 * Tests a photo history that drops bitmaps to stay within a byte budget and remakes them from
 * recorded steps. The fixture feeds the model an import and a run of edits while keeping its own
 * copy of each result in a parallel list. The tests then walk the history and compare what the
 * model shows with that list, entry by entry. Between undo or redo steps they run the model's
 * wanted recompute by hand and give it back, so each test decides whether a dropped neighbour is
 * ready before the next step.
 */
#include "lumeno/events/ModelEvent.h"
#include "lumeno/model/MainModel.h"
#include "picture/recipe/Replay.h"
#include "raster/PixelPool.h"
#include "support/PixelHelpers.h"
#include "support/PixelLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

using fixtures::samePixels;
using lumeno::events::ModelEvent;
using lumeno::model::MainModel;
using raster::BitmapPtr;

namespace {

// One step of every kind, a crop and a quarter turn among them, so entries differ in size and
// shape and a recompute must start from the right one.
std::vector<recipe::Step> mixedSteps() {
    using recipe::RotationAction;
    // The list is repeated by index modulo its length of 14, so 45 edits make three whole rounds
    // and then the first three steps again.
    return {
        recipe::BrightnessStep{0.7, 0.35},
        recipe::EffectsStep{{{"B & W", true}, {"Vignette", true}, {"B & W", false}}},
        recipe::ColorStep{0.8, 0.3},
        recipe::CropStep{{3, 2, 40, 30}, 48, 36},
        recipe::RedEyeStep{{{10, 8, 9, 9}}},
        recipe::RotationStep{{RotationAction::RotateRight, RotationAction::Mirror}},
        recipe::BlemishStep{{{4, 6, 7, 7}, {12, 14, 6, 6}}},
        recipe::SharpnessStep{0.85, 300, 400},
        recipe::VintageStep{},
        recipe::SharpnessStep{0.2, 300, 400},
        recipe::VignetteStep{},
        recipe::SepiaStep{},
        recipe::ChannelsStep{
            {false, true, false, false, true, false, false, false, false, false, true, false}},
        recipe::EffectsStep{{{"Emboss", true}}},
    };
}

// The members are public because the cases of the last test reach them through a plain
// BoundedHistoryTest reference, which a derived test class may not do with protected ones.
class BoundedHistoryTest : public testing::Test {
public:
    BoundedHistoryTest() {
        // What the pool keeps from earlier tests would count in every budget here.
        raster::PixelPool::shared().releaseAll();
        // Counts every announced bitmap change, so a test can tell a walk's own steps from extra
        // announcements, such as one made by a restore.
        bus.addEventListener<ModelEvent>(ModelEvent::BITMAP_CHANGED, [this](ModelEvent&) { ++changes; });
    }

    // The import, then its delayed sharpening in place, as the photo import does; the reference
    // keeps a copy of every entry as it was made.
    void import() {
        BitmapPtr photo = fixtures::noiseBitmap(48, 36, 11, false);
        model.addImport(photo, recipe::Import{std::nullopt, 48, 36, 1, 2});
        sharpen(photo);
        // Cloned after the sharpening, since entry 0 then holds the sharpened pixels. Assigning a
        // new list also drops the copies of an earlier run.
        reference = {photo->clone()};
    }
    // Writes the result into the photo it was given, so the history's entry stays the same object
    // with new pixels, then tells the model. The reference list is left alone; a caller that
    // compares entry 0 afterwards must renew its copy.
    void sharpen(const BitmapPtr& photo) {
        const recipe::ImportSharpeningStep step{2};
        photo->copyPixels(*recipe::Replay::apply(step, photo));
        model.recordInPlace(*photo, step);
    }
    // Appends to the reference list without cutting it, so the list matches the history's indices
    // only when the current entry is the last one. The copy is taken before the model gets the
    // bitmap, so no later change in place can reach it.
    void edit(const recipe::Step& step) {
        BitmapPtr next = recipe::Replay::apply(step, model.currentBitmap());
        reference.push_back(next->clone());
        model.addBitmap(next, step);
    }
    void editMany(int count) {
        const std::vector<recipe::Step> steps = mixedSteps();
        for (int i = 0; i < count; ++i)
            edit(steps[static_cast<std::size_t>(i) % steps.size()]);
    }

    // What a walk of the history does after each step: the dropped neighbour the next step needs.
    void bringBack() {
        if (const std::optional<MainModel::Recompute> work = model.wantedRecompute())
            model.restore(*work, work->run());
    }

    // What must hold whatever the budget: the import, the current entry and its neighbours, and
    // the current one the very bitmap of its entry.
    void expectHeldAround(const std::string& where) {
        // Compares pointers, not pixels: an equal copy in the entry's place fails. The assertion
        // leaves only this helper, and the calling test goes on.
        const auto& history = model.bitmapHistory();
        const auto index = static_cast<std::size_t>(model.historyIndex());
        ASSERT_EQ(model.currentBitmap(), history[index]) << where;
        EXPECT_TRUE(history.front()) << where;
        EXPECT_TRUE(index == 0 || history[index - 1]) << where;
        EXPECT_TRUE(index + 1 == history.size() || history[index + 1]) << where;
    }
    void expectShowsReference(const std::string& where) {
        const auto index = static_cast<std::size_t>(model.historyIndex());
        // Stops before the dereference below when nothing is current.
        ASSERT_TRUE(model.currentBitmap()) << where;
        EXPECT_TRUE(samePixels(*model.currentBitmap(), *reference[index])) << where << " at entry " << index;
        expectHeldAround(where);
    }

    // Declared before the model, which is constructed with a reference to it, and so destroyed
    // after it.
    platform::events::EventDispatcher bus;
    MainModel model{bus};
    std::vector<BitmapPtr> reference;
    int changes = 0;
};

} // namespace

TEST_F(BoundedHistoryTest, ALongMixedHistoryWalkedBackAndForthShowsEveryEntryAsItWasMade) {
    // An uncropped entry of 48 × 36 pixels at four bytes each takes 6912 bytes, the largest here.
    const std::size_t entryBytes = 48 * 36 * 4;
    struct Case {
        const char* name;
        std::size_t budget;
    };
    // The 46 entries need at most 46 × 6912 = 317,952 bytes, so the first budget forces no drop.
    // The second, 55,296 bytes, has room for a few beyond those that must stay, and the last has
    // room for none.
    for (const Case& c : {Case{"keeping everything", std::size_t{1} << 30},
                          Case{"a budget of eight", 8 * entryBytes}, Case{"no budget", 0}}) {
        model.clearHistory();
        model.setHistoryBudget(c.budget);
        import();
        editMany(45);
        const std::string name = c.name;
        // Reset after the edits, so that only the walk is counted.
        changes = 0;
        while (model.undoEnabled()) {
            model.previousBitmap();
            bringBack();
            expectShowsReference(name + ", back");
        }
        while (model.redoEnabled()) {
            model.nextBitmap();
            bringBack();
            expectShowsReference(name + ", forth");
        }
        // 45 steps back and 45 forth; a restore that announced a change would push the count above
        // 90.
        EXPECT_EQ(changes, 2 * 45) << name << ": one bitmapChanged a step";
        // Import, current entry and two neighbours stay whatever the budget, so the bound never
        // falls below four full entries, 27,648 bytes.
        EXPECT_LE(model.accountedBytes(), std::max(c.budget, 4 * entryBytes)) << name;
    }
}

TEST_F(BoundedHistoryTest, NoBudgetHoldsOnlyWhatMustStay) {
    model.setHistoryBudget(0);
    import();
    editMany(20);
    for (int i = 0; i < 10; ++i) {
        model.previousBitmap();
        bringBack();
    }
    std::string held;
    for (const BitmapPtr& bitmap : model.bitmapHistory())
        held += bitmap ? 'x' : '.';
    // 21 entries, walked back from index 20 to 10: the import at 0 and the entries 9, 10 and 11
    // are held.
    EXPECT_EQ(held, "x........xxx.........");
}

TEST_F(BoundedHistoryTest, AnEntryMadeBeforeTheImportsSharpeningStaysHeld) {
    model.setHistoryBudget(0);
    BitmapPtr photo = fixtures::noiseBitmap(48, 36, 5, false);
    model.addImport(photo, recipe::Import{std::nullopt, 48, 36, 1, 2});
    reference = {photo->clone()};
    // Made from the unsharpened photo, which the sharpening then changes under it.
    edit(recipe::BrightnessStep{0.6, std::nullopt});
    sharpen(photo);
    // Entry 0 has new pixels now, while reference[1] keeps the edit of the unsharpened ones.
    // Replaying the brightness step on the sharpened import would give other pixels, and the walk
    // would show it at entry 1.
    reference[0] = photo->clone();
    editMany(12);
    while (model.undoEnabled()) {
        model.previousBitmap();
        bringBack();
        expectShowsReference("back");
    }
}

TEST_F(BoundedHistoryTest, AnEntryWithoutARecipeStaysHeld) {
    model.setHistoryBudget(0);
    import();
    editMany(3);
    BitmapPtr unknown = fixtures::noiseBitmap(48, 36, 3, false);
    model.addBitmap(unknown);
    reference.push_back(unknown);
    for (int i = 0; i < 4; ++i)
        model.addBitmap(fixtures::noiseBitmap(48, 36, 20 + i, false));
    // Entry 4 is neither the import, nor the current entry 8, nor its neighbour; it is held
    // because no step is known that could remake it.
    EXPECT_EQ(model.bitmapHistory()[4], unknown);
    EXPECT_FALSE(model.currentRecipe());
    // Nothing is brought back here, so an undo that meets a dropped entry has to remake it within
    // the call.
    while (model.historyIndex() > 0)
        model.previousBitmap();
    EXPECT_TRUE(samePixels(*model.currentBitmap(), *reference[0]));
}

TEST_F(BoundedHistoryTest, TheCurrentBitmapStaysTheObjectItWasHowEverTheBudgetShrinks) {
    import();
    editMany(10);
    const BitmapPtr shown = model.currentBitmap();
    // Claims 1 TiB for a tool, which leaves the history no room beyond what must stay.
    model.setToolBytes(std::size_t{1} << 40);
    EXPECT_EQ(model.currentBitmap(), shown);
    EXPECT_EQ(model.bitmapHistory().back(), shown);
    expectHeldAround("with a tool holding everything");
}

TEST_F(BoundedHistoryTest, ARecomputeOutOfMemoryLeavesTheIndexWhereItWas) {
    model.setHistoryBudget(0);
    import();
    editMany(6);
    // The first undo finds its entry held; nobody brings back the next one.
    model.previousBitmap();
    // Reset after the first undo, so the count covers the failing one alone.
    changes = 0;
    const BitmapPtr shown = model.currentBitmap();
    {
        PixelLimit limit(10);
        // Entry 4 was dropped and not brought back, so this undo must allocate, and fails before
        // index, bitmap or listeners have seen a change.
        EXPECT_THROW(model.previousBitmap(), std::bad_alloc);
    }
    EXPECT_EQ(model.historyIndex(), 5);
    EXPECT_EQ(model.currentBitmap(), shown);
    EXPECT_EQ(changes, 0);
    // The limit ended with its scope; the same undo now succeeds, so the failure left nothing
    // behind that blocks a retry.
    model.previousBitmap();
    bringBack();
    expectShowsReference("once memory is back");
}

TEST_F(BoundedHistoryTest, TheAccountedBytesAreTheHeldBitmapsAndTheToolsCopies) {
    model.setHistoryBudget(6 * 48 * 36 * 4);
    import();
    editMany(14);
    model.setToolBytes(2 * 48 * 36 * 4);
    std::size_t held = 0;
    // Summed from each bitmap's own size, since the crop makes later entries smaller than the
    // import.
    for (const BitmapPtr& bitmap : model.bitmapHistory())
        held += bitmap ? bitmap->pixelCount() * 4 : 0;
    EXPECT_EQ(model.accountedBytes(), held + 2 * 48 * 36 * 4);
    // Two of the budget's six entries go to the tool, leaving the history 27,648 bytes.
    EXPECT_LE(model.accountedBytes(), model.historyBudget());
}

TEST_F(BoundedHistoryTest, BuffersThePixelPoolKeepsCountInTheBudget) {
    import();
    editMany(8);
    // Sets the budget to exactly what is held, so that any further byte counted must push an entry
    // out.
    model.setHistoryBudget(model.accountedBytes());
    const auto held = [&] {
        return std::count_if(model.bitmapHistory().begin(), model.bitmapHistory().end(),
                             [](const BitmapPtr& bitmap) { return bitmap != nullptr; });
    };
    const auto everything = held();
    raster::PixelPool& pool = raster::PixelPool::shared();
    const std::size_t kept = raster::PixelPool::MIN_POOLED_BYTES;
    // Taking a buffer and giving it straight back leaves it in the pool, held by no bitmap.
    pool.give(pool.take(kept), kept);
    // The same value again, to make the model weigh its entries against the pool's new holding.
    model.setHistoryBudget(model.historyBudget());
    EXPECT_LT(held(), everything);
    EXPECT_LE(model.accountedBytes() + pool.heldBytes(), model.historyBudget() + kept);
    pool.releaseAll();
}

TEST_F(BoundedHistoryTest, ARecomputeForAnEntryThatChangedMeanwhileIsNotTakenBack) {
    struct Case {
        const char* name;
        std::function<void(BoundedHistoryTest&)> meanwhile;
    };
    const Case cases[] = {
        {"a new photo", [](BoundedHistoryTest& t) { t.import(); }},
        {"a new edit after undoing past it",
         [](BoundedHistoryTest& t) {
             // Stops at entry 1, so the new edit becomes entry 2 and the old entry 4 is no longer
             // part of the history.
             while (t.model.historyIndex() > 1) {
                 t.model.previousBitmap();
                 t.bringBack();
             }
             t.edit(recipe::SepiaStep{});
         }},
        {"its base changed in place",
         [](BoundedHistoryTest& t) { t.sharpen(t.model.bitmapHistory().front()); }},
    };
    for (const Case& c : cases) {
        model.clearHistory();
        model.setHistoryBudget(0);
        import();
        editMany(8);
        // With no budget and the current index at 8, entry 4 is dropped and so has work to offer.
        const std::optional<MainModel::Recompute> work = model.recomputeOf(4);
        ASSERT_TRUE(work) << c.name;
        ASSERT_EQ(work->index, 4);
        c.meanwhile(*this);
        const std::vector<BitmapPtr> before = model.bitmapHistory();
        // The work is finished only after the change, as a slow recompute would be. Its result
        // must be discarded, so the list compared below keeps the same pointers and the same gaps.
        model.restore(*work, work->run());
        EXPECT_EQ(model.bitmapHistory(), before) << c.name;
        EXPECT_EQ(model.currentBitmap(),
                  model.bitmapHistory()[static_cast<std::size_t>(model.historyIndex())])
            << c.name;
    }
}
