#pragma once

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
namespace lumeno::model {
class MainModel;
}

namespace lumeno::photos {

// Opens a photo as the start of a fresh history: decoded for the stage (its shorter side brought
// down to maxPx, stood upright from its EXIF orientation), added as the only entry, and sharpened
// in place 250 ms later to make up for the downscaling. A photo that cannot be read changes
// nothing and says so in a message dialog.
//
// The view is the mediated view; its stage gives the size the photo is fitted to and the clock of
// the delayed sharpening.
class PhotoImport {
public:
    static constexpr double SHARPEN_DELAY_MS = 250;
    static constexpr int ERROR_WIDTH = 420;
    static constexpr int ERROR_HEIGHT = 200;
    static constexpr int ERROR_BUTTON_WIDTH = 150;
    static constexpr const char* ERROR_MESSAGE =
        "Woops, unable to open image. \n\nYou may have disabled file permissions when installing the "
        "app. \nCheck your system settings, and restart the app.";

    PhotoImport(model::MainModel& model, platform::display::DisplayObject& view);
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
    // Loads the selected image again. Every load counts in loadCount, whatever its outcome.
    void load();

    // 1 / the scale of the last import that succeeded; none before the first one.
    std::optional<double> originalScale() const { return originalScale_; }

private:
    void sharpenLater(raster::BitmapPtr photo, double originalScale);
    void showError();

    model::MainModel& model_;
    platform::display::DisplayObject& view_;
    QString selectedImage_;
    std::optional<double> originalScale_;
    // A new import does not cancel an earlier photo's sharpening, even once that photo has left
    // the history: whoever still shows it sees it sharpened.
    std::list<std::unique_ptr<platform::motion::Timer>> sharpenings_;
};

} // namespace lumeno::photos
