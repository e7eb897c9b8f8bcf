/*
 * Keeps an edit's undo history within a memory budget. Bitmaps, recipes and facts lie in three
 * parallel lists that must grow and shrink together; a bitmap may be dropped while its recipe
 * stays. Adding a picture cuts off the redo entries, and moving to a dropped entry replays its
 * steps from the nearest held bitmap before it. Both then trim the history before announcing the
 * change, so listeners see the settled state. A replay can also be handed out by wantedRecompute()
 * and its result given back through restore().
 */
#include "lumeno/model/MainModel.h"

#include "lumeno/events/ModelEvent.h"
#include "lumeno/model/HistoryPolicy.h"
#include "lumeno/model/StepCost.h"
#include "picture/recipe/Replay.h"
#include "raster/PixelPool.h"

#include <unistd.h>

#include <algorithm>
#include <unordered_set>

namespace lumeno::model {

using lumeno::events::ModelEvent;

namespace {

// sysconf answers -1 when it cannot tell, and 0 is what defaultBudget() takes as unknown.
std::size_t machineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize)
                                     : 0;
}

// Four bytes a pixel: a 4000 by 3000 picture counts as 48,000,000 bytes.
std::size_t bytesOf(const raster::BitmapData& bitmap) {
    return bitmap.pixelCount() * sizeof(std::uint32_t);
}

bool isImportSharpening(const recipe::Step& step) {
    return std::holds_alternative<recipe::ImportSharpeningStep>(step);
}

} // namespace

// Reads only what the work itself carries, so it does not depend on what the history has become
// since.
raster::BitmapPtr MainModel::Recompute::run() const {
    return recipe::Replay::apply(steps, base);
}

MainModel::MainModel(platform::events::EventDispatcher& bus)
    : bus_(bus), budget_(HistoryPolicy::defaultBudget(machineMemory())) {}

void MainModel::setCurrentTool(std::optional<std::string> tool) {
    if (!currentBitmap_ || tool == currentTool_)
        return;
    currentTool_ = std::move(tool);
    send(ModelEvent::TOOL_CHANGED);
}

// Without a step the recipe is unknown, and it stays unknown for entries added on top, since they
// extend this one's recipe. Such entries cannot be replayed, so they keep their bitmaps.
void MainModel::addBitmap(raster::BitmapPtr bitmap) {
    push(std::move(bitmap), std::nullopt);
}

void MainModel::addBitmap(raster::BitmapPtr bitmap, recipe::Step step) {
    // A copy, extended by one step: followsPrevious() relies on each recipe being the one before
    // it plus a single step.
    std::optional<recipe::Recipe> recipe = currentRecipe();
    if (recipe)
        recipe->steps.push_back(std::move(step));
    push(std::move(bitmap), std::move(recipe));
}

void MainModel::addImport(raster::BitmapPtr bitmap, recipe::Import import) {
    push(std::move(bitmap), recipe::Recipe{std::move(import), {}});
}

void MainModel::recordInPlace(const raster::BitmapData& bitmap, const recipe::Step& step) {
    // Matches by address, so each entry that shares this bitmap gets the step.
    for (std::size_t i = 0; i < bitmapHistory_.size(); ++i)
        if (bitmapHistory_[i].get() == &bitmap && recipeHistory_[i])
            recipeHistory_[i]->steps.push_back(step);
    // The entries after a changed one no longer follow from it and stay held from now on.
    trim();
}

const std::optional<recipe::Recipe>& MainModel::currentRecipe() const {
    // Gives an empty history something to refer to. Otherwise the reference points into the list,
    // so copy the recipe before changing the history.
    static const std::optional<recipe::Recipe> none;
    return historyIndex_ < 0 ? none : recipeHistory_[static_cast<std::size_t>(historyIndex_)];
}

void MainModel::push(raster::BitmapPtr bitmap, std::optional<recipe::Recipe> recipe) {
    // Handing in the bitmap already shown adds no entry, and its recipe is discarded with it.
    if (!bitmap || bitmap == currentBitmap_)
        return;
    currentBitmap_ = bitmap;
    // With entry 2 shown out of five, three entries stay and the two redo entries go.
    const auto kept = static_cast<std::size_t>(historyIndex_ + 1);
    bitmapHistory_.resize(kept);
    recipeHistory_.resize(kept);
    facts_.resize(kept);
    const double milliseconds = recipe && !recipe->steps.empty()
                                    ? StepCost::milliseconds(recipe->steps.back(), bitmap->pixelCount())
                                    : 0;
    // Ids are not reused, so a replay started for an entry since cut off cannot be mistaken for
    // its successor at the same index. The size is read here because the next line moves the
    // bitmap away.
    facts_.push_back({nextEntry_++, bytesOf(*bitmap), milliseconds});
    bitmapHistory_.push_back(std::move(bitmap));
    recipeHistory_.push_back(std::move(recipe));
    ++historyIndex_;
    trim();
    send(ModelEvent::BITMAP_CHANGED);
}

void MainModel::nextBitmap() {
    if (historyIndex_ >= historyLength() - 1)
        return;
    showEntry(historyIndex_ + 1);
}

void MainModel::previousBitmap() {
    if (historyIndex_ <= 0)
        return;
    showEntry(historyIndex_ - 1);
}

// The id counter runs on, so work handed out before the clearing finds no entry in restore().
void MainModel::clearHistory() {
    currentBitmap_.reset();
    bitmapHistory_.clear();
    recipeHistory_.clear();
    facts_.clear();
    historyIndex_ = -1;
    ++generation_;
}

void MainModel::showEntry(std::int32_t index) {
    const auto at = static_cast<std::size_t>(index);
    if (!bitmapHistory_[at]) {
        const std::optional<Recompute> work = recomputeOf(index);
        if (!work)
            return;
        // Replays on the spot, so the caller waits. The index moves only afterwards: if the replay
        // throws, the model still shows the old entry.
        bitmapHistory_[at] = work->run();
    }
    historyIndex_ = index;
    currentBitmap_ = bitmapHistory_[at];
    // Must follow the index change, because the entries protected from dropping are those around
    // the new position.
    trim();
    send(ModelEvent::BITMAP_CHANGED);
}

void MainModel::send(const char* type) {
    ModelEvent event(type);
    bus_.dispatchEvent(event);
}

void MainModel::setHistoryBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void MainModel::setToolBytes(std::size_t bytes) {
    toolBytes_ = bytes;
    trim();
}

std::size_t MainModel::accountedBytes() const {
    std::unordered_set<const raster::BitmapData*> counted;
    std::size_t bytes = toolBytes_;
    // Several entries may share one bitmap, whose memory counts once.
    for (const raster::BitmapPtr& bitmap : bitmapHistory_)
        if (bitmap && counted.insert(bitmap.get()).second)
            bytes += bytesOf(*bitmap);
    return bytes;
}

// An entry made from the import before the import's sharpening has run stays held too: the
// sharpening will change the import under it, in place.
bool MainModel::followsPrevious(std::size_t index) const {
    if (index == 0)
        return false;
    const std::optional<recipe::Recipe>& before = recipeHistory_[index - 1];
    const std::optional<recipe::Recipe>& own = recipeHistory_[index];
    // An in-place step on the earlier entry breaks the match: if [A, B] becomes [A, B, X], then
    // [A, B, C] is no longer one step longer and cannot be replayed from it.
    if (!before || !own || before->import != own->import || own->steps.size() != before->steps.size() + 1)
        return false;
    if (!std::equal(before->steps.begin(), before->steps.end(), own->steps.begin()))
        return false;
    const bool importSharpened = std::any_of(before->steps.begin(), before->steps.end(), isImportSharpening);
    // Only entry 1 stands directly on the import; later entries need no sharpening in the recipe
    // before them.
    return index > 1 || importSharpened;
}

std::optional<std::size_t> MainModel::indexOf(std::uint64_t entry) const {
    for (std::size_t i = 0; i < facts_.size(); ++i)
        if (facts_[i].id == entry)
            return i;
    return std::nullopt;
}

// Only drops bitmaps. A neighbour that should be held but is not stays empty until
// wantedRecompute() reports it or the user moves to it.
void MainModel::trim() {
    if (historyIndex_ < 0)
        return;
    std::vector<HistoryPolicy::Entry> entries;
    entries.reserve(facts_.size());
    for (std::size_t i = 0; i < facts_.size(); ++i)
        entries.push_back(
            {facts_[i].bytes, facts_[i].milliseconds, bitmapHistory_[i] != nullptr, followsPrevious(i)});
    // Freed pixel buffers the pool keeps for reuse are memory too: the history makes room for them.
    const std::size_t others = toolBytes_ + raster::PixelPool::shared().heldBytes();
    // The sizes are unsigned, so a plain subtraction could wrap to a huge budget. With 256 MiB
    // allowed, 96 in the tool and 32 in the pool, 128 remain; at 0 the mandatory entries are still
    // held.
    const std::size_t budget = budget_ > others ? budget_ - others : 0;
    const std::vector<bool> keep =
        HistoryPolicy::keep(entries, static_cast<std::size_t>(historyIndex_), budget);
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (!keep[i])
            bitmapHistory_[i].reset();
}

std::optional<MainModel::Recompute> MainModel::wantedRecompute() const {
    if (historyIndex_ < 0)
        return std::nullopt;
    // The current entry is always held; its neighbours come back in the order a walk reaches them.
    for (const std::int32_t index : {historyIndex_ - 1, historyIndex_ + 1})
        if (index >= 0 && index < historyLength() && !bitmapHistory_[static_cast<std::size_t>(index)])
            return recomputeOf(index);
    return std::nullopt;
}

std::optional<MainModel::Recompute> MainModel::recomputeOf(std::int32_t index) const {
    if (index < 0 || index >= historyLength())
        return std::nullopt;
    auto at = static_cast<std::size_t>(index);
    if (bitmapHistory_[at])
        return std::nullopt;
    Recompute work;
    work.entry = facts_[at].id;
    work.index = index;
    std::size_t base = at;
    // If 3 is wanted and 1 and 2 are dropped too, the walk ends at 0 and adds up the times of
    // three steps. It cannot pass 0, which never follows another entry.
    while (!bitmapHistory_[base]) {
        if (!followsPrevious(base))
            return std::nullopt;
        work.milliseconds += facts_[base].milliseconds;
        --base;
    }
    // Both recipes are known here: the entry was dropped, so the loop ran at least once, and
    // followsPrevious() checked both ends of each link.
    const recipe::Recipe& baseRecipe = *recipeHistory_[base];
    const recipe::Recipe& target = *recipeHistory_[at];
    work.baseEntry = facts_[base].id;
    work.baseSteps = baseRecipe.steps.size();
    // Sharing the bitmap keeps its pixels alive for the replay even if the history drops the entry
    // meanwhile.
    work.base = bitmapHistory_[base];
    // The base's recipe is a prefix of the target's: with 2 steps in the base and 5 in the target,
    // the last three are replayed.
    work.steps.assign(target.steps.begin() + static_cast<std::ptrdiff_t>(baseRecipe.steps.size()),
                      target.steps.end());
    return work;
}

void MainModel::restore(const Recompute& work, raster::BitmapPtr bitmap) {
    // Looks entries up by id, since the history may have been cut or cleared while the work ran.
    const std::optional<std::size_t> at = indexOf(work.entry);
    const std::optional<std::size_t> base = indexOf(work.baseEntry);
    // A base dropped since is no matter: the work holds its pixels, which nothing changes but an
    // in-place step, and that lengthens its recipe.
    if (!bitmap || !at || !base || bitmapHistory_[*at] || !recipeHistory_[*base] ||
        recipeHistory_[*base]->steps.size() != work.baseSteps)
        return;
    bitmapHistory_[*at] = std::move(bitmap);
    // The user may have moved on, so the returned bitmap has to earn its place again. No event is
    // sent, as the picture shown has not changed.
    trim();
}

} // namespace lumeno::model
