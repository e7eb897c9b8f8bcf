#include "lumeno/photos/PhotoExport.h"

#include "kit/dialogs/DialogManager.h"
#include "kit/dialogs/events/DialogEvent.h"
#include "kit/lib/utils/Devices.h"
#include "kit/utils/Devices.h"
#include "kit/utils/GUID.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/events/SettingsEvent.h"
#include "lumeno/photos/OkMessage.h"
#include "picture/tools/ExportScaling.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Timer.h"
#include "platform/services/photo/PhotoFileName.h"
#include "platform/services/photo/PhotoWriter.h"

#include <algorithm>
#include <new>
#include <optional>

namespace lumeno::photos {

using ::dialogs::DialogManager;
// The kit's dialog outcome, not lumeno::events::DialogEvent.
using ::dialogs::events::DialogEvent;
using lumeno::dialogs::SaveDialog;
using platform::events::Event;

PhotoExport::PhotoExport(ContextObjects& context, platform::display::DisplayObject& view)
    : context_(context), view_(view) {}

PhotoExport::~PhotoExport() {
    stopWaitingForClick();
    if (saveDialog_)
        saveDialog_->removeEventListener(saveListener_);
}

bool PhotoExport::isEncoding() const {
    return encodingTimer_ && encodingTimer_->isRunning();
}

void PhotoExport::showSaveDialog(double originalScale) {
    const raster::BitmapPtr& photo = context_.model.currentBitmap();
    if (!photo || isEncoding())
        return;
    // A dialog cancelled earlier may still be known to the dialog manager; it is done with.
    if (saveDialog_)
        saveDialog_->removeEventListener(saveListener_);
    saveDialog_ = std::make_shared<SaveDialog>(static_cast<int>(photo->width() * originalScale),
                                               static_cast<int>(photo->height() * originalScale));
    saveListener_ = saveDialog_->addEventListener(DialogEvent::SAVE, [this](Event&) { startEncoding(); });
    DialogManager::showDialog(saveDialog_, true);
}

void PhotoExport::startEncoding() {
    platform::display::Stage* stage = view_.stage();
    if (isEncoding() || !stage)
        return;
    photo_ = context_.model.currentBitmap();
    saveDialog_->setProgress(0);
    // The pause lets the encoding notice reach the screen before the write blocks everything.
    encodingTimer_ = std::make_unique<platform::motion::Timer>(stage->clock(), ENCODING_PAUSE_MS, 1);
    encodingTimer_->setCallback([this] { writePhoto(); });
    encodingTimer_->start();
}

void PhotoExport::writePhoto() {
    // The fields are checked when they lose the focus, which a press on "Save" takes away; the
    // clamp only keeps a size the dialog never gives from reaching the resampler.
    const int width = std::clamp(saveDialog_->imageWidth(), 1, SaveDialog::maxWidth);
    const int height = std::clamp(saveDialog_->imageHeight(), 1, SaveDialog::maxHeight);
    const bool written = photo_ && writeResampled(*photo_, width, height);
    photo_.reset();
    closeSaveDialog();
    if (!written) {
        OkMessage::show(FAILED_MESSAGE, MESSAGE_WIDTH);
        return;
    }
    completeSave();
}

bool PhotoExport::writeResampled(const raster::BitmapData& photo, int width, int height) const {
    try {
        return writeFile(*tools::ExportScaling::resample(photo, width, height));
    } catch (const std::bad_alloc&) {
        // No memory for the resampled copy or its encoding: as unwritten as a full disk.
        return false;
    }
}

std::optional<QString> PhotoExport::photoFolder(const Services& services) {
    return services.photoFolder.isEmpty() ? utils::Devices::cameraRoll()
                                          : std::optional<QString>(services.photoFolder);
}

bool PhotoExport::writeFile(const raster::BitmapData& photo) const {
    const std::optional<QString> folder = photoFolder(context_.services);
    if (!folder)
        return false;
    const QString identifier = utils::GUID::create(lib::utils::Devices::deviceFacts().capabilitySummary());
    const QString fileName = platform::services::PhotoFileName::fromIdentifier(identifier);
    return platform::services::PhotoWriter::write(photo, *folder, fileName).ok;
}

void PhotoExport::closeSaveDialog() {
    // Whatever replaced the save dialog meanwhile stays open.
    if (DialogManager::isShowing() && DialogManager::dialog() == saveDialog_)
        DialogManager::removeDialogs();
    saveDialog_->removeEventListener(saveListener_);
    saveDialog_.reset();
}

void PhotoExport::completeSave() {
    context_.tracker.pageView(SAVE_PAGE);
    OkMessage::show(SAVED_MESSAGE, MESSAGE_WIDTH);
    waitForNextClick();
    ++context_.model.saveCount;
    events::SettingsEvent settings(events::SettingsEvent::SAVE);
    context_.bus.dispatchEvent(settings);
}

void PhotoExport::waitForNextClick() {
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    clickTimer_ = std::make_unique<platform::motion::Timer>(stage->clock(), CLICK_WAIT_MS, 1);
    clickTimer_->setCallback([this] {
        platform::display::Stage* stage = view_.stage();
        if (!stage || clickSource_.lock())
            return;
        clickSource_ = stage->weak_from_this();
        clickListener_ =
            stage->addEventListener(platform::events::MouseEvent::CLICK, [this](Event&) { takeNextClick(); });
    });
    clickTimer_->start();
}

void PhotoExport::stopWaitingForClick() {
    if (auto source = clickSource_.lock())
        source->removeEventListener(clickListener_);
    clickSource_.reset();
}

void PhotoExport::takeNextClick() {
    stopWaitingForClick();
    model::MainModel& model = context_.model;
    if (model.saveCount < REVIEW_AFTER_SAVES || model.reviewPrompt)
        return;
    // Only in memory: the flag reaches the settings file with the next save.
    model.reviewPrompt = true;
    DialogManager::showDialog<dialogs::ReviewDialog>();
}

} // namespace lumeno::photos
