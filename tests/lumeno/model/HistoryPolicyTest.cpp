/*
 * Checks which undo-history entries survive a memory budget. The tests build histories of made-up
 * entries, pass them to the static keep() with a current index and a budget, and compare the
 * returned flags as a string of x and dots. Entries start out identical, so a test changes just
 * the field whose effect it wants to show.
 */
#include "lumeno/model/HistoryPolicy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using lumeno::model::HistoryPolicy;
using Entry = HistoryPolicy::Entry;

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

// With the default size a budget of n MB pays for exactly n entries, which lets the expected
// strings be counted by hand. The cost of 1 is the baseline that later tests raise.
std::vector<Entry> entries(std::size_t count, std::size_t bytes = MB) {
    return std::vector<Entry>(count, Entry{bytes, 1, true, true});
}

// "x" for an entry kept, "." for one dropped: failures read as the history looks.
std::string shape(const std::vector<bool>& kept) {
    std::string text;
    for (bool keep : kept)
        text += keep ? 'x' : '.';
    return text;
}

// Indexes kept by position in history, so both must have the same length.
std::size_t keptBytes(const std::vector<Entry>& history, const std::vector<bool>& kept) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < history.size(); ++i)
        bytes += kept[i] ? history[i].bytes : 0;
    return bytes;
}

} // namespace

TEST(HistoryPolicyTest, KeepsWhatMustStayAndWhatTheBudgetAllows) {
    struct Case {
        const char* name;
        std::size_t count;
        std::size_t current;
        std::size_t budget;
        const char* kept;
    };
    // With 8 entries and current 4, entries 0, 3, 4 and 5 must stay and use 4 MB; the fifth MB
    // goes to 2, though 6 is equally near. With 20 entries and current 19, entries 0, 18 and 19
    // must stay; the fourth MB buys 16 rather than the nearer 17, and a fifth buys 8.
    const Case cases[] = {
        {"a history within its budget keeps everything", 6, 5, 6 * MB, "xxxxxx"},
        {"no budget keeps the import, the current entry and its neighbours", 12, 6, 0, "x....xxx...."},
        {"at the end there is one neighbour", 6, 5, 0, "x...xx"},
        {"at the import there is one neighbour", 6, 0, 0, "xx...."},
        {"a budget for one more keeps the nearest", 8, 4, 5 * MB, "x.xxxx.."},
        {"the keyframe nearest the current one comes before nearer entries", 20, 19, 4 * MB,
         "x...............x.xx"},
        {"a budget for the keyframes keeps no more", 20, 19, 5 * MB, "x.......x.......x.xx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(HistoryPolicy::keep(entries(c.count), c.current, c.budget)), c.kept) << c.name;
}

TEST(HistoryPolicyTest, EveryEightEntriesHoldOneWhenTheBudgetAllows) {
    const std::vector<Entry> history = entries(100);
    for (std::size_t current : {std::size_t{0}, std::size_t{37}, std::size_t{99}}) {
        const std::vector<bool> kept = HistoryPolicy::keep(history, current, 20 * MB);
        // Counts the dropped entries in a row. A kept entry resets the count, so the longest gap
        // allowed is one less than the spacing.
        std::size_t run = 0;
        for (bool keep : kept) {
            run = keep ? 0 : run + 1;
            ASSERT_LT(run, HistoryPolicy::KEYFRAME_SPACING) << shape(kept);
        }
        EXPECT_LE(keptBytes(history, kept), 20 * MB) << shape(kept);
    }
}

TEST(HistoryPolicyTest, AStretchKeepsItsSlowestStep) {
    // Entries 0, 10 and 11 must stay, which leaves 1 MB of the 4 for a single older entry. At
    // equal cost 6 wins over 3; once 6 costs 10 against 50, the dearer entry 3 wins.
    std::vector<Entry> history = entries(12);
    history[3].cost = 50;
    history[6].cost = 50;
    // Of equal costs the later one reaches further.
    EXPECT_EQ(shape(HistoryPolicy::keep(history, 11, 4 * MB)), "x.....x...xx");
    history[6].cost = 10;
    EXPECT_EQ(shape(HistoryPolicy::keep(history, 11, 4 * MB)), "x..x......xx");
}

TEST(HistoryPolicyTest, DroppedEntriesComeBackOnlyWhenTheyMustStay) {
    std::vector<Entry> history = entries(10);
    for (Entry& entry : history)
        entry.held = false;
    history[0].held = true;
    // The neighbours of the new current entry are wanted back; nothing else is, whatever the budget.
    EXPECT_EQ(shape(HistoryPolicy::keep(history, 4, 100 * MB)), "x..xxx....");
}

TEST(HistoryPolicyTest, AnEntryThatCannotBeMadeAgainStaysBeyondTheBudget) {
    std::vector<Entry> history = entries(10);
    history[2].recomputable = false;
    history[7].recomputable = false;
    history[8].recomputable = false;
    // Entry 8 can't be remade but is no longer held either, so there is nothing left to keep,
    // unlike 2 and 7.
    history[8].held = false;
    EXPECT_EQ(shape(HistoryPolicy::keep(history, 5, 0)), "x.x.xxxx..");
}

TEST(HistoryPolicyTest, CountsEachEntryAtItsOwnSize) {
    std::vector<Entry> history = entries(6);
    history[2].bytes = 3 * MB;
    // A crop made the later entries small: two of them fit where the large one does not.
    for (std::size_t i = 3; i < 6; ++i)
        history[i].bytes = MB / 2;
    // Entries 0 and 1 take 2 MB. Entry 2 needs 3 MB and is passed over without ending the search;
    // 3 and 4 then fill the last MB with two halves, and 5 finds no room.
    const std::vector<bool> kept = HistoryPolicy::keep(history, 0, 3 * MB);
    EXPECT_EQ(shape(kept), "xx.xx.");
    EXPECT_LE(keptBytes(history, kept), 3 * MB);
}

TEST(HistoryPolicyTest, TheDefaultBudgetIsAQuarterOfASmallMachine) {
    // A memory size of 0 gives the default instead of a budget of nothing. 16 GB is capped at the
    // default, while 512 MB falls below the cap and gives a quarter, 128 MB.
    EXPECT_EQ(HistoryPolicy::defaultBudget(0), HistoryPolicy::DEFAULT_BUDGET);
    EXPECT_EQ(HistoryPolicy::defaultBudget(std::size_t{16} << 30), HistoryPolicy::DEFAULT_BUDGET);
    EXPECT_EQ(HistoryPolicy::defaultBudget(std::size_t{512} << 20), std::size_t{128} << 20);
}
