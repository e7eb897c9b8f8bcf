#pragma once

#include "picture/recipe/Recipe.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::model {

// The photo being edited, every earlier state of it for undo and redo, the open tool and the
// counters that survive restarts. Changes are announced on the bus as ModelEvents. The history
// holds the bitmaps themselves and never copies or changes one. Beside each bitmap it keeps the
// edit recipe that made it: the import and every step from it to that entry, so the photo can
// be rendered again from the original file at another size.
//
// The history's memory is bounded: HistoryPolicy says which entries hold their bitmaps within
// the budget, and the others are dropped, to be made again from their recipe steps on the
// nearest entry held before them (Recompute), byte for byte what was dropped. The import, the
// current entry and its neighbours are always held, so one undo or redo never waits; whoever
// walks the history (HistoryWalk) brings a dropped neighbour back ahead of time, off the UI
// thread, and the model recomputes one at once where nobody did.
class MainModel {
public:
    // What makes a dropped entry again; it runs anywhere, touching only the bitmap it holds, which
    // stays in the history unchanged.
    struct Recompute {
        std::uint64_t entry = 0;
        std::int32_t index = 0;
        std::uint64_t baseEntry = 0;
        // The steps of the base's recipe when the work was given out: the base changed in place
        // since (the import's sharpening) makes the result stale.
        std::size_t baseSteps = 0;
        raster::BitmapPtr base;
        std::vector<recipe::Step> steps;
        // StepCost's guess of the whole replay.
        double milliseconds = 0;

        // New: the entry's bitmap. Throws std::bad_alloc when memory runs out.
        raster::BitmapPtr run() const;
    };

    explicit MainModel(platform::events::EventDispatcher& bus);

    const std::optional<std::string>& currentTool() const { return currentTool_; }
    // Ignored while there is no photo or when the id is the current one.
    void setCurrentTool(std::optional<std::string> tool);

    const raster::BitmapPtr& currentBitmap() const { return currentBitmap_; }
    // Makes the bitmap current and drops the redo tail; ignored for the current bitmap itself.
    // Without a step the entry's recipe is unknown, and so is every recipe that continues it.
    void addBitmap(raster::BitmapPtr bitmap);
    void addBitmap(raster::BitmapPtr bitmap, recipe::Step step);
    // The first entry of a history: the photo as imported.
    void addImport(raster::BitmapPtr bitmap, recipe::Import import);
    // A step that changed a bitmap of the history in place (the import's delayed sharpening)
    // joins the recipe of each entry holding that bitmap; entries made from it before keep theirs.
    void recordInPlace(const raster::BitmapData& bitmap, const recipe::Step& step);
    // An entry dropped is recomputed first, in the call; when that runs out of memory the
    // std::bad_alloc goes to the caller with the index where it was.
    void nextBitmap();
    void previousBitmap();
    bool undoEnabled() const { return historyIndex_ > 0; }
    bool redoEnabled() const { return historyIndex_ < historyLength() - 1; }
    // Forgets every state without telling anyone; the next addBitmap starts a new history.
    void clearHistory();

    // One bitmap an entry; none where the entry is dropped. The first and the current entry always
    // have theirs, and so do the current one's neighbours once wantedRecompute() has been done.
    const std::vector<raster::BitmapPtr>& bitmapHistory() const { return bitmapHistory_; }
    std::int32_t historyIndex() const { return historyIndex_; }
    // The recipe of the current entry; none without a photo or where a step was not recorded.
    const std::optional<recipe::Recipe>& currentRecipe() const;

    // Bytes the history's bitmaps, an open tool's own copies and the buffers the pixel pool keeps
    // for reuse may take together; the default is HistoryPolicy::defaultBudget of this machine.
    // The history keeps what it must beyond it.
    std::size_t historyBudget() const { return budget_; }
    void setHistoryBudget(std::size_t bytes);
    // Bytes an open tool holds beside the history (the effects panel's stack copies), which the
    // budget leaves to it; 0 when no tool holds any.
    std::size_t toolBytes() const { return toolBytes_; }
    void setToolBytes(std::size_t bytes);
    // The bytes counted against the budget: each bitmap the history holds, once, and the tool's.
    std::size_t accountedBytes() const;

    // The first entry that must be held and is not (a neighbour dropped earlier), as work; none
    // when every such entry has its bitmap.
    std::optional<Recompute> wantedRecompute() const;
    // The work that makes that entry again; none when it has its bitmap or cannot be made.
    std::optional<Recompute> recomputeOf(std::int32_t index) const;
    // Gives a recomputed entry its bitmap; ignored when the entry is gone, has a bitmap, or its
    // base has changed since the work was given out.
    void restore(const Recompute& work, raster::BitmapPtr bitmap);
    // Grows with every new history (clearHistory), so work given out for an older one is known.
    std::uint64_t historyGeneration() const { return generation_; }

    // Read back from the settings file, where any value may stand.
    std::int32_t loadCount = 0;
    std::int32_t saveCount = 0;
    // One more open or save; a counter at the largest value stays there instead of wrapping.
    void countLoad() { countOne(loadCount); }
    void countSave() { countOne(saveCount); }
    bool reviewPrompt = false;
    std::optional<std::string> initToken;

private:
    static void countOne(std::int32_t& counter) {
        if (counter < std::numeric_limits<std::int32_t>::max())
            ++counter;
    }
    struct EntryFacts {
        std::uint64_t id = 0;
        std::size_t bytes = 0;
        // StepCost's guess for the entry's own step.
        double milliseconds = 0;
    };

    std::int32_t historyLength() const { return static_cast<std::int32_t>(bitmapHistory_.size()); }
    void push(raster::BitmapPtr bitmap, std::optional<recipe::Recipe> recipe);
    void showEntry(std::int32_t index);
    void send(const char* type);
    // Whether the entry's bitmap is its own step replayed on the bitmap before it.
    bool followsPrevious(std::size_t index) const;
    std::optional<std::size_t> indexOf(std::uint64_t entry) const;
    // Drops the bitmaps HistoryPolicy no longer keeps.
    void trim();

    platform::events::EventDispatcher& bus_;
    std::optional<std::string> currentTool_;
    raster::BitmapPtr currentBitmap_;
    std::vector<raster::BitmapPtr> bitmapHistory_;
    // One a bitmap, at the same index.
    std::vector<std::optional<recipe::Recipe>> recipeHistory_;
    std::vector<EntryFacts> facts_;
    std::int32_t historyIndex_ = -1;
    std::size_t budget_;
    std::size_t toolBytes_ = 0;
    std::uint64_t nextEntry_ = 1;
    std::uint64_t generation_ = 0;
};

} // namespace lumeno::model
