/*
 * Chooses which history entries hold bitmaps and answers with flags; nothing is freed or replayed
 * here. One running byte count goes through the passes of keep(), so their order is their
 * priority: the mandatory entries are taken even past the budget, and keyframes and then other
 * held entries share what is left.
 */
#include "lumeno/model/HistoryPolicy.h"

#include <algorithm>

namespace lumeno::model {

std::size_t HistoryPolicy::defaultBudget(std::size_t machineMemory) {
    if (machineMemory == 0)
        return DEFAULT_BUDGET;
    // A machine with 512 MiB gets 128 MiB; from 1 GiB upwards the default is the limit.
    return std::min(DEFAULT_BUDGET, machineMemory / 4);
}

std::vector<bool> HistoryPolicy::keep(const std::vector<Entry>& entries, std::size_t current,
                                      std::size_t budget) {
    const std::size_t count = entries.size();
    std::vector<bool> kept(count, false);
    std::size_t used = 0;
    // Ignores an index past the end or already taken, so current + 1 needs no check and no entry
    // is counted twice.
    auto take = [&](std::size_t index) {
        if (index < count && !kept[index]) {
            kept[index] = true;
            used += entries[index].bytes;
        }
    };
    // An entry that does not fit is skipped without ending the pass, so a smaller one further away
    // may still be taken.
    auto takeWithin = [&](std::size_t index) {
        if (!kept[index] && used + entries[index].bytes <= budget)
            take(index);
    };
    if (count == 0)
        return kept;
    take(0);
    take(current);
    if (current > 0)
        take(current - 1);
    take(current + 1);
    for (std::size_t index = 0; index < count; ++index)
        if (entries[index].held && !entries[index].recomputable)
            take(index);

    // keyframes() marks its choices in its own copy of the flags; here they remain candidates that
    // the budget can refuse.
    std::vector<std::size_t> chosen = keyframes(entries, kept);
    byDistance(chosen, current);
    for (std::size_t index : chosen)
        takeWithin(index);

    std::vector<std::size_t> others;
    for (std::size_t index = 0; index < count; ++index)
        if (!kept[index] && entries[index].held)
            others.push_back(index);
    byDistance(others, current);
    for (std::size_t index : others)
        takeWithin(index);
    return kept;
}

// Walks the history in stretches of KEYFRAME_SPACING after each kept entry; a stretch without one
// gets its held entry of the slowest step (the later one of equal cost, which reaches further).
// A stretch with nothing held is passed over: its entries come back through the entry before it.
std::vector<std::size_t> HistoryPolicy::keyframes(const std::vector<Entry>& entries, std::vector<bool> kept) {
    std::vector<std::size_t> chosen;
    std::size_t last = 0;
    // Stops once fewer than eight entries follow the last one: with 20 entries, 11 still starts a
    // stretch (12 to 19) and 12 does not.
    while (last + KEYFRAME_SPACING < entries.size()) {
        const std::size_t end = last + KEYFRAME_SPACING;
        std::size_t next = last;
        // Runs to the end of the stretch on purpose, so the furthest kept entry becomes the next
        // start.
        for (std::size_t index = last + 1; index <= end; ++index)
            if (kept[index])
                next = index;
        if (next == last) {
            for (std::size_t index = last + 1; index <= end; ++index)
                if (entries[index].held && (next == last || entries[index].cost >= entries[next].cost))
                    next = index;
            if (next == last) {
                last = end;
                continue;
            }
            kept[next] = true;
            chosen.push_back(next);
        }
        last = next;
    }
    return chosen;
}

void HistoryPolicy::byDistance(std::vector<std::size_t>& indexes, std::size_t current) {
    auto distance = [current](std::size_t index) {
        return index > current ? index - current : current - index;
    };
    // Indexes arrive in ascending order and the sort is stable, so at equal distance the earlier
    // entry goes first: around 5, entry 3 comes before 7.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
}

} // namespace lumeno::model
