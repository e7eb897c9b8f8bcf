#pragma once

#include "lumeno/photos/ImportedPhoto.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <optional>

namespace platform::display {
class DisplayObject;
}
namespace platform::motion {
class Timer;
}
namespace platform::services {
class BackgroundWork;
}
namespace lumeno::model {
class MainModel;
}

namespace lumeno::photos {

class BusyIndicator;
class DecodeJob;

// Opens a photo as the start of a fresh history: decoded for the stage (its shorter side brought
// down to maxPx, stood upright from its EXIF orientation), added as the only entry, and sharpened
// in place 250 ms later to make up for the downscaling. A photo that cannot be read changes
// nothing and says so in a message dialog.
//
// The decoding runs as background work while the window goes on. From its start a locked modal
// takes every press, unseen and undimmed; after 300 ms it shows a busy notice with "Cancel".
// "Cancel" or Escape ends the import with photo and history as they were, and the decode still
// running is dropped when it arrives. An import asked for while one runs is ignored.
//
// The view is the mediated view; its stage gives the size the photo is fitted to and the clock.
class PhotoImport {
public:
    static constexpr double SHARPEN_DELAY_MS = 250;
    static constexpr double BUSY_DELAY_MS = 300;
    static constexpr int ERROR_WIDTH = 420;
    static constexpr int ERROR_HEIGHT = 200;
    static constexpr int ERROR_BUTTON_WIDTH = 150;
    static constexpr const char* ERROR_MESSAGE =
        "Woops, unable to open image. \n\nYou may have disabled file permissions when installing the "
        "app. \nCheck your system settings, and restart the app.";

    // work runs the decoding: away from the UI thread, or at once inside load() (InlineWork).
    PhotoImport(model::MainModel& model, platform::display::DisplayObject& view,
                std::shared_ptr<platform::services::BackgroundWork> work);
    ~PhotoImport();
    PhotoImport(const PhotoImport&) = delete;
    PhotoImport& operator=(const PhotoImport&) = delete;

    // The file load() reads: the fallback photo until a photo is chosen, then the last choice.
    const QString& selectedImage() const { return selectedImage_; }
    void setSelectedImage(const QString& file) { selectedImage_ = file; }

    // A photo was chosen: it becomes the selected image and is loaded.
    void open(const QString& file);
    // Several photos were handed over at once: the first that can be read is opened and the
    // others are ignored; when none can, the first is opened and fails as a single photo would.
    void openFirstReadable(const QStringList& files);
    // A still the camera took: imported like an opened file, with no file behind it, so the
    // selected image stays what it was.
    void openStill(raster::BitmapPtr still);
    // Loads the selected image again. Every load counts in loadCount, whatever its outcome; a
    // load asked for while an import runs is none, and open() then keeps the selected image.
    void load();
    bool isImporting() const { return waiting_ != nullptr; }

    // The facts of the last import that succeeded; none before the first one.
    const std::optional<ImportedPhoto>& lastImport() const { return lastImport_; }
    // 1 / the scale of the last import that succeeded; none before the first one.
    std::optional<double> originalScale() const;
    // The busy notice of the running import, seen or not yet; none between imports.
    std::shared_ptr<BusyIndicator> busyIndicator() const;

private:
    struct Waiting;

    // Ends the running import, leaving everything as it was.
    void cancel();
    void start(const std::shared_ptr<DecodeJob>& job);
    void startWaiting();
    void revealBusy();
    void stopWaiting();
    void finish(const DecodeJob& job);
    void sharpenLater(raster::BitmapPtr photo, double originalScale);
    void showError();

    model::MainModel& model_;
    platform::display::DisplayObject& view_;
    std::shared_ptr<platform::services::BackgroundWork> work_;
    QString selectedImage_;
    std::optional<ImportedPhoto> lastImport_;
    // The running import; its end is dropped once this is gone.
    std::shared_ptr<Waiting> waiting_;
    // A new import does not cancel an earlier photo's sharpening, even once that photo has left
    // the history: whoever still shows it sees it sharpened.
    std::list<std::unique_ptr<platform::motion::Timer>> sharpenings_;
};

} // namespace lumeno::photos
