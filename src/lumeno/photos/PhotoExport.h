#pragma once

#include "lumeno/ContextObjects.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::display {
class DisplayObject;
}
namespace platform::motion {
class Timer;
}
namespace lumeno::dialogs {
class SaveDialog;
}

namespace lumeno::photos {

// Saves the current photo at a size the user chooses: the locked save dialog offers its full
// size; "Save" turns the dialog into the encoding notice, and a second later the photo is
// resampled to the chosen size and written as a PNG "LMN-" + 32 hexadecimal digits + ".png" into
// the device's photo folder. A completed save is reported, confirmed, counted and written to the
// settings; the click after the third one brings the review prompt, once. A photo that cannot be
// written is counted nowhere, and a message says so.
//
// The view is the mediated view; its stage gives the clock and the clicks.
class PhotoExport {
public:
    static constexpr double ENCODING_PAUSE_MS = 1000;
    // The click that closes the saved message must not be the one that is still being handled.
    static constexpr double CLICK_WAIT_MS = 1;
    static constexpr int MESSAGE_WIDTH = 400;
    static constexpr int REVIEW_AFTER_SAVES = 3;
    static constexpr const char* SAVE_PAGE = "save";
    static constexpr const char* SAVED_MESSAGE = "Your image has been saved!";
    static constexpr const char* FAILED_MESSAGE = "Your image could not be saved.";

    PhotoExport(ContextObjects& context, platform::display::DisplayObject& view);
    ~PhotoExport();
    PhotoExport(const PhotoExport&) = delete;
    PhotoExport& operator=(const PhotoExport&) = delete;

    // Opens the save dialog at the current photo's size times originalScale (the import's
    // downscale factor); does nothing without a photo or while a save is encoding.
    void showSaveDialog(double originalScale);
    bool isEncoding() const;
    // Where saved photos go: the services' folder, or the device's; none where there is neither.
    static std::optional<QString> photoFolder(const Services& services);

private:
    void startEncoding();
    void writePhoto();
    bool writeResampled(const raster::BitmapData& photo, int width, int height) const;
    bool writeFile(const raster::BitmapData& photo) const;
    void closeSaveDialog();
    void completeSave();
    void waitForNextClick();
    void stopWaitingForClick();
    void takeNextClick();

    ContextObjects& context_;
    platform::display::DisplayObject& view_;
    std::shared_ptr<dialogs::SaveDialog> saveDialog_;
    platform::events::ListenerId saveListener_ = 0;
    // The photo as it stood when "Save" was pressed.
    raster::BitmapPtr photo_;
    std::unique_ptr<platform::motion::Timer> encodingTimer_;
    std::unique_ptr<platform::motion::Timer> clickTimer_;
    std::weak_ptr<platform::display::DisplayObject> clickSource_;
    platform::events::ListenerId clickListener_ = 0;
};

} // namespace lumeno::photos
