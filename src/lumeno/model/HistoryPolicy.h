#pragma once

#include <cstddef>
#include <vector>

namespace lumeno::model {

// Which entries of the undo history hold their bitmaps. The rest keep only their recipe step and
// are made again from the nearest held entry before them, so the history's memory stays within a
// budget however long the edit grows.
//
// Always held, whatever the budget: the import (the start of every replay and the picture the
// user compares with), the current entry and its neighbours one step either way (so one undo or
// redo never waits), and every entry that cannot be made again from the one before it. Then,
// while the budget lasts: keyframes, at least one in every KEYFRAME_SPACING entries, each the
// entry of its stretch whose own step is the slowest to replay, nearest the current entry first;
// then any other entry still held, nearest first. An entry already dropped is never chosen beyond
// the ones always held: bringing it back would cost a replay for no one.
class HistoryPolicy {
public:
    static constexpr std::size_t KEYFRAME_SPACING = 8;
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t{256} << 20;

    struct Entry {
        std::size_t bytes = 0;
        // The time its own step takes to replay on the entry before it, in any unit.
        double cost = 0;
        // Whether it holds its bitmap now.
        bool held = true;
        // Whether its bitmap can be made again from the entry before it.
        bool recomputable = true;
    };

    // The default budget: DEFAULT_BUDGET, or a quarter of the machine's memory when that is less;
    // a machine whose memory is unknown (0) gets the default.
    static std::size_t defaultBudget(std::size_t machineMemory);

    // One flag an entry: true where it holds a bitmap from now on. Entries always held that are
    // not held now are the ones to recompute.
    static std::vector<bool> keep(const std::vector<Entry>& entries, std::size_t current, std::size_t budget);

private:
    static std::vector<std::size_t> keyframes(const std::vector<Entry>& entries, std::vector<bool> kept);
    static void byDistance(std::vector<std::size_t>& indexes, std::size_t current);
};

} // namespace lumeno::model
