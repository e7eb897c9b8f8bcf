#include "lumeno/view/SaveMenuMediator.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/SetEnabled.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ShowClickEvent.h"
#include "lumeno/photos/CameraCapture.h"
#include "lumeno/photos/PhotoExport.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/HistoryWalk.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/Timer.h"
#include "platform/services/FileDropSource.h"
#include "platform/services/PhotoBrowser.h"
#include "platform/services/photo/TestImage.h"

namespace lumeno::view {

using ::dialogs::DialogManager;
using lumeno::components::setEnabled;
using lumeno::events::ModelEvent;
using lumeno::events::ShowClickEvent;
using lumeno::photos::CameraCapture;
using lumeno::photos::PhotoExport;
using lumeno::photos::PhotoImport;
using lumeno::view::events::SaveMenuEvent;
using platform::events::Event;

SaveMenuMediator::SaveMenuMediator(SaveMenu& view, ContextObjects& context) : MediatorOf(view, context) {}

SaveMenuMediator::~SaveMenuMediator() {
    if (services().fileDrops)
        services().fileDrops->setFileDropHandler({});
}

void SaveMenuMediator::onRegister() {
    import_ = std::make_unique<PhotoImport>(model(), view(), services().work);
    import_->setSelectedImage(services().fallbackPhoto.isEmpty() ? platform::services::TestImage::path()
                                                                 : services().fallbackPhoto);
    export_ = std::make_unique<PhotoExport>(context(), view());
    walk_ = std::make_unique<HistoryWalk>(model(), view(), services().work);
    if (view().stage())
        camera_ = std::make_unique<CameraCapture>(
            *view().stage(), services().camera,
            [this](raster::BitmapPtr still) { import_->openStill(std::move(still)); });

    listenToBus(ModelEvent::BITMAP_CHANGED, [this](Event&) {
        updateEnabling();
        walk_->bringBackNeighbours();
    });
    listenToView<SaveMenuEvent>(SaveMenuEvent::PHOTO_CLICKED, [this](SaveMenuEvent&) { takePhoto(); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::OPEN_CLICKED, [this](SaveMenuEvent&) { browsePhotos(); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::SAVE_CLICKED, [this](SaveMenuEvent&) {
        showClick();
        const std::optional<photos::ImportedPhoto>& imported = import_->lastImport();
        export_->showSaveDialog(imported ? imported->originalScale : 1,
                                imported ? imported->metadata : platform::services::PhotoMetadata());
    });
    listenToView<SaveMenuEvent>(SaveMenuEvent::REDO_CLICKED,
                                [this](SaveMenuEvent&) { step(&HistoryWalk::redo); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::UNDO_CLICKED,
                                [this](SaveMenuEvent&) { step(&HistoryWalk::undo); });
    updateEnabling();
    tracker().pageView(HOME_PAGE);
    listenForFiles();
}

// The feedback comes first: a browser blocks until the user has chosen.
void SaveMenuMediator::takePhoto() {
    tracker().pageView(CAMERA_PAGE);
    showClick();
    // The camera's still is imported once it is taken; a screen cancelled changes nothing. An
    // import still running keeps the screen closed, as it keeps every other photo out.
    if (camera_ && camera_->isAvailable()) {
        if (!import_->isImporting())
            camera_->open();
        return;
    }
    // Without a camera: the last photo chosen, or the fallback photo, is loaded.
    import_->load();
}

void SaveMenuMediator::browsePhotos() {
    tracker().pageView(LIBRARY_PAGE);
    showClick();
    const std::shared_ptr<platform::services::PhotoBrowser>& browser = services().photoBrowser;
    if (!browser || !browser->isSupported()) {
        import_->load();
        return;
    }
    // A browser the user closes without a choice leaves everything as it was.
    if (const std::optional<QString> file = browser->browse())
        import_->open(*file);
}

void SaveMenuMediator::openFiles(const QStringList& files) {
    // The save dialog is locked; a photo that arrives under it waits for no one.
    if (DialogManager::isShowing() && DialogManager::isLocked())
        return;
    tracker().pageView(LIBRARY_PAGE);
    import_->openFirstReadable(files);
}

void SaveMenuMediator::listenForFiles() {
    if (services().fileDrops)
        services().fileDrops->setFileDropHandler([this](const QStringList& files) { openFiles(files); });
    if (services().startFiles.isEmpty() || !view().stage())
        return;
    // On the first tick, once every view has its mediator to show the photo.
    startTimer_ = std::make_unique<platform::motion::Timer>(view().stage()->clock(), 0, 1);
    startTimer_->setCallback([this] { openFiles(services().startFiles); });
    startTimer_->start();
}

void SaveMenuMediator::step(void (HistoryWalk::*move)()) {
    ((*walk_).*move)();
    showClick();
    updateEnabling();
}

void SaveMenuMediator::showClick() {
    sendOnBus(ShowClickEvent(ShowClickEvent::SHOW_CLICK, view().stage()));
}

void SaveMenuMediator::updateEnabling() {
    setEnabled(*view().saveButton(), model().currentBitmap() != nullptr);
    setEnabled(*view().undoButton(), model().undoEnabled());
    setEnabled(*view().redoButton(), model().redoEnabled());
}

} // namespace lumeno::view
