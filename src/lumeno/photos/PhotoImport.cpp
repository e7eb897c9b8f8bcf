/*
 * Brings a file or a camera still into the model as the start of a new history. A DecodeJob goes
 * to the background work, and its completion comes back to finish(), which replaces the history
 * and schedules a delayed sharpening. One import runs at a time, and waiting_ holds all that
 * belongs to it. Letting go of waiting_ is what cancels: the completion holds it weakly and does
 * nothing once it is gone.
 */
#include "lumeno/photos/PhotoImport.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/model/MainModel.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/photos/DecodeJob.h"
#include "lumeno/photos/OkMessage.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/motion/Timer.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoProbe.h"

#include <new>

namespace lumeno::photos {

using ::dialogs::DialogManager;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::services::PhotoDecoder;

// The state of one running import. The indicator, listeners and timer are set only by
// startWaiting(), so they are still empty when the work finishes inside start().
struct PhotoImport::Waiting {
    std::shared_ptr<DecodeJob> job;
    std::shared_ptr<BusyIndicator> indicator;
    platform::events::ListenerId cancelListener = 0;
    // Weak, as the stage may go before the import ends.
    std::weak_ptr<platform::display::DisplayObject> keySource;
    platform::events::ListenerId keyListener = 0;
    std::unique_ptr<platform::motion::Timer> busyTimer;
};

PhotoImport::PhotoImport(model::MainModel& model, platform::display::DisplayObject& view,
                         std::shared_ptr<platform::services::BackgroundWork> work)
    : model_(model), view_(view), work_(std::move(work)) {}

PhotoImport::~PhotoImport() {
    // Also drops waiting_, so a completion that comes later does not touch the destroyed importer.
    stopWaiting();
}

// None until a first import succeeds; a failed or cancelled one leaves the previous value.
std::optional<double> PhotoImport::originalScale() const {
    if (!lastImport_)
        return std::nullopt;
    return lastImport_->originalScale;
}

std::shared_ptr<BusyIndicator> PhotoImport::busyIndicator() const {
    return waiting_ ? waiting_->indicator : nullptr;
}

void PhotoImport::open(const QString& file) {
    if (isImporting())
        return;
    selectedImage_ = file;
    load();
}

void PhotoImport::openFirstReadable(const QStringList& files) {
    if (files.isEmpty())
        return;
    const QString readable = platform::services::PhotoProbe::firstReadable(files);
    // With no readable file the first is opened all the same, so the user gets the usual error
    // message.
    open(readable.isEmpty() ? files.constFirst() : readable);
}

void PhotoImport::load() {
    if (isImporting())
        return;
    // Counted before the stage is checked and the file decoded, so a load that fails counts too.
    model_.countLoad();
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    start(std::make_shared<DecodeJob>(selectedImage_, stage->stageWidth(), stage->stageHeight()));
}

// Leaves selectedImage_ alone, so a later load() opens the last chosen file again.
void PhotoImport::openStill(raster::BitmapPtr still) {
    if (isImporting())
        return;
    ++model_.loadCount;
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    start(std::make_shared<DecodeJob>(std::move(still), stage->stageWidth(), stage->stageHeight()));
}

void PhotoImport::start(const std::shared_ptr<DecodeJob>& job) {
    waiting_ = std::make_shared<Waiting>();
    waiting_->job = job;
    std::weak_ptr<Waiting> waiting = waiting_;
    // The work shares ownership of the job, so a cancelled import's worker still has a valid one.
    // In the completion, the locked pointer keeps the job alive while finish() lets go of
    // waiting_.
    work_->run([job] { job->run(); },
               [this, waiting] {
                   // A cancelled import, or one whose importer is gone, ends here.
                   if (const std::shared_ptr<Waiting> still = waiting.lock())
                       finish(*still->job);
               });
    // Work run at once has finished already.
    if (isImporting())
        startWaiting();
}

// Does not interrupt a running decode; its result is simply dropped.
void PhotoImport::cancel() {
    stopWaiting();
}

void PhotoImport::startWaiting() {
    Waiting& waiting = *waiting_;
    // Relies on the stage check that load() and openStill() make before start().
    platform::display::Stage& stage = *view_.stage();
    waiting.indicator = std::make_shared<BusyIndicator>();
    waiting.cancelListener =
        waiting.indicator->addEventListener(DialogManager::CANCEL, [this](Event&) { cancel(); });
    // Locked, so a press on the overlay does nothing; unseen until the notice is revealed.
    DialogManager::showDialog(waiting.indicator, true);
    DialogManager::setOverlayAlpha(0);
    // Touch has no Escape, so the notice carries "Cancel"; a keyboard has both.
    waiting.keySource = stage.weak_from_this();
    waiting.keyListener =
        stage.addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [this](KeyboardEvent& key) {
            if (key.key() == Qt::Key_Escape)
                cancel();
        });
    // An import that ends before BUSY_DELAY_MS never reveals its notice, because the timer goes
    // with the Waiting.
    waiting.busyTimer = std::make_unique<platform::motion::Timer>(stage.clock(), BUSY_DELAY_MS, 1);
    waiting.busyTimer->setCallback([this] { revealBusy(); });
    waiting.busyTimer->start();
}

void PhotoImport::revealBusy() {
    // The timer calling this belongs to waiting_, so an import is still under way here.
    BusyIndicator& indicator = *waiting_->indicator;
    indicator.reveal();
    // Another dialog may have replaced the notice meanwhile; it keeps its own overlay.
    if (DialogManager::isShowing() && DialogManager::dialog().get() == &indicator)
        DialogManager::setOverlayAlpha(DialogManager::OVERLAY_ALPHA);
}

// Shared by finish(), cancel() and the destructor; a repeated call does nothing.
void PhotoImport::stopWaiting() {
    if (!waiting_)
        return;
    // Taken first: closing the notice may come back here through its "cancel".
    const std::shared_ptr<Waiting> waiting = std::move(waiting_);
    if (waiting->indicator) {
        // The listener goes before the dialog closes, so that closing it does not report a cancel.
        waiting->indicator->removeEventListener(waiting->cancelListener);
        if (DialogManager::isShowing() && DialogManager::dialog() == waiting->indicator)
            DialogManager::removeDialogs();
    }
    if (const auto keys = waiting->keySource.lock())
        keys->removeEventListener(waiting->keyListener);
}

namespace {

// The start of the photo's edit recipe: the file as it was read, and the bitmap made of it. A
// still has no file, so a save renders from the edited copy.
recipe::Import recipeImport(const ImportedPhoto& facts, const raster::BitmapData& photo) {
    std::optional<recipe::SourceFile> file;
    if (!facts.file.path.empty())
        file = facts.file;
    // The size is that of the fitted bitmap, and originalScale leads back to the original's: 1000
    // pixels at a scale of 4 stand for 4000.
    return {file, photo.width(), photo.height(), facts.orientation, facts.originalScale};
}

} // namespace

void PhotoImport::finish(const DecodeJob& job) {
    // Closes the notice before a photo or an error message is shown.
    stopWaiting();
    raster::BitmapPtr photo = job.photo();
    if (!view_.stage())
        return;
    // Returning here leaves the tool, the history and lastImport_ as they were.
    if (!photo) {
        showError();
        return;
    }
    model_.setCurrentTool(std::nullopt);
    model_.clearHistory();
    // The job sets its facts together with the photo, so they are present once the photo is, and
    // can be dereferenced below.
    lastImport_ = job.facts();
    model_.addImport(photo, recipeImport(*lastImport_, *photo));
    sharpenLater(std::move(photo), lastImport_->originalScale);
}

// Sharpens the very bitmap given to the model, in place. The callback shares ownership of it, so
// it stays valid even if the history drops it before the timer fires. A new import does not stop
// an earlier sharpening, hence a list of timers.
void PhotoImport::sharpenLater(raster::BitmapPtr photo, double originalScale) {
    auto timer = std::make_unique<platform::motion::Timer>(view_.stage()->clock(), SHARPEN_DELAY_MS, 1);
    platform::motion::Timer* own = timer.get();
    timer->setCallback([this, own, photo = std::move(photo), originalScale] {
        try {
            PhotoDecoder::sharpen(*photo, originalScale);
            // Reached only when sharpen() did not throw, so no step is recorded for a sharpening
            // that ran out of memory.
            model_.recordInPlace(*photo, recipe::ImportSharpeningStep{originalScale});
        } catch (const std::bad_alloc&) {
            // The sharpening only makes up for the downscaling; the photo is whole without it.
        }
        // Last, because it destroys the timer whose callback this is; nothing captured may be used
        // afterwards.
        sharpenings_.remove_if([own](const auto& timer) { return timer.get() == own; });
    });
    timer->start();
    sharpenings_.push_back(std::move(timer));
}

void PhotoImport::showError() {
    OkMessage::show(ERROR_MESSAGE, ERROR_WIDTH, ERROR_HEIGHT);
}

} // namespace lumeno::photos
