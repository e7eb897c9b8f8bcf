#pragma once

#include "lumeno/model/MainModel.h"

#include <deque>
#include <memory>

namespace platform::display {
class DisplayObject;
}
namespace platform::events {
class KeyboardEvent;
}
namespace platform::motion {
class Timer;
}
namespace platform::services {
class BackgroundWork;
}
namespace lumeno::photos {
class BusyIndicator;
}

namespace lumeno::view {

// Undo and redo over a history that drops bitmaps (model::MainModel): a step onto an entry held
// is taken at once, as it always was; after each step the neighbour the next one will need is
// recomputed ahead of time as background work, so the user never sees it. A step asked for while
// its entry is still being made waits for it: the workspace takes no presses meanwhile (a locked
// modal, revealed as the import's busy notice after BUSY_DELAY_MS), later steps queue behind it,
// and the index moves and "bitmapChanged" goes out when the bitmap is ready. A recompute the
// user waits for and that fits in a frame runs at once, in the call. "Cancel" or Escape drops the
// waiting steps. A recompute that runs out of memory while the user waits leaves the index where
// it was and shows the out-of-memory message; ahead of time it is given up silently.
//
// The view is the mediated view; its stage gives the clock and the dialog manager's layer.
class HistoryWalk {
public:
    static constexpr double BUSY_DELAY_MS = 300;
    static constexpr double FRAME_MS = 1000.0 / 45;
    static constexpr const char* BUSY_MESSAGE = "One moment…";

    HistoryWalk(model::MainModel& model, platform::display::DisplayObject& view,
                std::shared_ptr<platform::services::BackgroundWork> work);
    ~HistoryWalk();
    HistoryWalk(const HistoryWalk&) = delete;
    HistoryWalk& operator=(const HistoryWalk&) = delete;

    void undo();
    void redo();
    // Starts bringing back a dropped neighbour of the current entry, unless one is on its way;
    // called whenever the history has changed.
    void bringBackNeighbours();

    bool isRecomputing() const { return running_ != nullptr; }
    // Steps asked for and not yet taken.
    int waitingSteps() const { return static_cast<int>(steps_.size()); }
    // The notice of the steps waiting, seen or not yet; none while nothing waits.
    std::shared_ptr<photos::BusyIndicator> busyIndicator() const;

private:
    struct Outcome;
    struct Running;
    struct Waiting;

    void ask(int step);
    // Takes the waiting steps whose entries are there, starting the recompute the first other
    // one needs.
    void takeSteps();
    void start(const model::MainModel::Recompute& work);
    void runNow(const model::MainModel::Recompute& work);
    void finish(const Outcome& outcome);
    void failWaiting();
    void cancel();
    void startWaiting();
    void revealBusy();
    void stopWaiting();

    model::MainModel& model_;
    platform::display::DisplayObject& view_;
    std::shared_ptr<platform::services::BackgroundWork> work_;
    // +1 a redo, -1 an undo, oldest first, each for the history of historyGeneration().
    std::deque<int> steps_;
    std::uint64_t generation_ = 0;
    // The recompute on its way; its end is dropped once this is gone.
    std::shared_ptr<Running> running_;
    std::shared_ptr<Waiting> waiting_;
    // The entry whose recompute ahead of time ran out of memory: not tried again ahead of time.
    std::uint64_t failedEntry_ = 0;
    bool takingSteps_ = false;
};

} // namespace lumeno::view
