#include "lumeno/view/HistoryWalk.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/photos/OkMessage.h"
#include "lumeno/view/MainViewMediator.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/motion/Timer.h"
#include "platform/services/BackgroundWork.h"

#include <new>

namespace lumeno::view {

using ::dialogs::DialogManager;
using model::MainModel;
using platform::events::Event;
using platform::events::KeyboardEvent;

// Written by the work, read on the UI thread once the work has handed back.
struct HistoryWalk::Outcome {
    MainModel::Recompute work;
    raster::BitmapPtr bitmap;
    bool outOfMemory = false;

    void run() {
        try {
            bitmap = work.run();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }
};

struct HistoryWalk::Running {
    std::shared_ptr<Outcome> outcome;
};

struct HistoryWalk::Waiting {
    std::shared_ptr<photos::BusyIndicator> indicator;
    platform::events::ListenerId cancelListener = 0;
    std::weak_ptr<platform::display::DisplayObject> keySource;
    platform::events::ListenerId keyListener = 0;
    std::unique_ptr<platform::motion::Timer> busyTimer;
};

HistoryWalk::HistoryWalk(MainModel& model, platform::display::DisplayObject& view,
                         std::shared_ptr<platform::services::BackgroundWork> work)
    : model_(model), view_(view), work_(std::move(work)) {}

HistoryWalk::~HistoryWalk() {
    stopWaiting();
}

std::shared_ptr<photos::BusyIndicator> HistoryWalk::busyIndicator() const {
    return waiting_ ? waiting_->indicator : nullptr;
}

void HistoryWalk::undo() {
    ask(-1);
}

void HistoryWalk::redo() {
    ask(+1);
}

void HistoryWalk::ask(int step) {
    if (steps_.empty())
        generation_ = model_.historyGeneration();
    // A step of the user's tries again what ran out of memory ahead of time.
    failedEntry_ = 0;
    steps_.push_back(step);
    takeSteps();
}

void HistoryWalk::bringBackNeighbours() {
    if (running_ || takingSteps_)
        return;
    const std::optional<MainModel::Recompute> work = model_.wantedRecompute();
    if (work && work->entry != failedEntry_)
        start(*work);
}

void HistoryWalk::takeSteps() {
    if (takingSteps_)
        return;
    takingSteps_ = true;
    while (!steps_.empty()) {
        if (model_.historyGeneration() != generation_) {
            steps_.clear();
            break;
        }
        const std::int32_t target = model_.historyIndex() + steps_.front();
        const auto& history = model_.bitmapHistory();
        if (target < 0 || target >= static_cast<std::int32_t>(history.size())) {
            steps_.pop_front();
            continue;
        }
        if (history[static_cast<std::size_t>(target)]) {
            const int step = steps_.front();
            steps_.pop_front();
            if (step < 0)
                model_.previousBitmap();
            else
                model_.nextBitmap();
            continue;
        }
        if (running_)
            break;
        const std::optional<MainModel::Recompute> work = model_.recomputeOf(target);
        if (!work) {
            steps_.pop_front();
            continue;
        }
        // Either way the entry is there next time round, or the steps were cleared for want of
        // memory, or the work goes on off the UI thread. Work that runs in the call (InlineWork)
        // has ended already.
        if (work->milliseconds > FRAME_MS)
            start(*work);
        else
            runNow(*work);
        if (running_)
            break;
    }
    takingSteps_ = false;
    if (steps_.empty()) {
        stopWaiting();
        bringBackNeighbours();
    } else if (running_ && !waiting_) {
        startWaiting();
    }
}

void HistoryWalk::start(const MainModel::Recompute& work) {
    auto outcome = std::make_shared<Outcome>();
    outcome->work = work;
    running_ = std::make_shared<Running>();
    running_->outcome = outcome;
    std::weak_ptr<Running> running = running_;
    // The work holds the outcome alone, never the walk: an end that arrives after the walk or
    // after a newer recompute is dropped.
    work_->run([outcome] { outcome->run(); },
               [this, running, outcome] {
                   if (running.lock())
                       finish(*outcome);
               });
}

void HistoryWalk::runNow(const MainModel::Recompute& work) {
    Outcome outcome;
    outcome.work = work;
    outcome.run();
    if (outcome.outOfMemory) {
        failWaiting();
        return;
    }
    model_.restore(outcome.work, std::move(outcome.bitmap));
}

void HistoryWalk::finish(const Outcome& outcome) {
    running_.reset();
    if (outcome.outOfMemory) {
        failedEntry_ = outcome.work.entry;
        if (!steps_.empty())
            failWaiting();
        return;
    }
    model_.restore(outcome.work, outcome.bitmap);
    takeSteps();
}

void HistoryWalk::failWaiting() {
    steps_.clear();
    stopWaiting();
    photos::OkMessage::show(MainViewMediator::OUT_OF_MEMORY_MESSAGE, MainViewMediator::MESSAGE_WIDTH);
}

void HistoryWalk::cancel() {
    steps_.clear();
    stopWaiting();
}

void HistoryWalk::startWaiting() {
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    waiting_ = std::make_shared<Waiting>();
    Waiting& waiting = *waiting_;
    waiting.indicator = std::make_shared<photos::BusyIndicator>(QString::fromUtf8(BUSY_MESSAGE));
    waiting.cancelListener =
        waiting.indicator->addEventListener(DialogManager::CANCEL, [this](Event&) { cancel(); });
    // Locked, so a press on the overlay does nothing; unseen until the notice is revealed.
    DialogManager::showDialog(waiting.indicator, true);
    DialogManager::setOverlayAlpha(0);
    waiting.keySource = stage->weak_from_this();
    waiting.keyListener =
        stage->addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [this](KeyboardEvent& key) {
            if (key.key() == Qt::Key_Escape)
                cancel();
        });
    waiting.busyTimer = std::make_unique<platform::motion::Timer>(stage->clock(), BUSY_DELAY_MS, 1);
    waiting.busyTimer->setCallback([this] { revealBusy(); });
    waiting.busyTimer->start();
}

void HistoryWalk::revealBusy() {
    photos::BusyIndicator& indicator = *waiting_->indicator;
    indicator.reveal();
    // Another dialog may have replaced the notice meanwhile; it keeps its own overlay.
    if (DialogManager::isShowing() && DialogManager::dialog().get() == &indicator)
        DialogManager::setOverlayAlpha(DialogManager::OVERLAY_ALPHA);
}

void HistoryWalk::stopWaiting() {
    if (!waiting_)
        return;
    // Taken first: closing the notice may come back here through its "cancel".
    const std::shared_ptr<Waiting> waiting = std::move(waiting_);
    waiting->indicator->removeEventListener(waiting->cancelListener);
    if (DialogManager::isShowing() && DialogManager::dialog() == waiting->indicator)
        DialogManager::removeDialogs();
    if (const auto keys = waiting->keySource.lock())
        keys->removeEventListener(waiting->keyListener);
}

} // namespace lumeno::view
