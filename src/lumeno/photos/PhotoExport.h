#pragma once

#include "lumeno/ContextObjects.h"
#include "platform/events/EventDispatcher.h"
#include "platform/services/photo/PhotoFormat.h"
#include "platform/services/photo/PhotoMetadata.h"
#include "platform/services/photo/RecipeRender.h"
#include "raster/BitmapData.h"

#include <QString>

#include <functional>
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
class PreparedRender;
}

namespace lumeno::photos {

// Saves the current photo at a size the user chooses: the locked save dialog offers its full
// size; "Save" turns the dialog into the encoding notice and starts rendering the photo at the
// chosen size from the original file through the edit recipe (or, where the original cannot
// serve, from the edited copy, which the saved message then mentions), away from the UI thread.
// The result is written in the format the dialog's choice names, the one last saved in unless
// changed (data::PreferencesFile), as "LMN-" + 32 hexadecimal digits + ".png" or ".jpg" into
// the device's photo folder, with the EXIF kept from the original (PhotoMetadata) and, in a PNG,
// the recipe without the user's file; the outcome is shown a second after
// "Save" at the earliest. A completed save is reported, confirmed, counted and written to the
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
    // Room for the line that says a photo was saved from the edited copy, the longer one too, on
    // one line of the box.
    static constexpr int NOTED_MESSAGE_WIDTH = 600;
    static constexpr int REVIEW_AFTER_SAVES = 3;
    // In the home folder, where an Android device's saved photos go.
    static constexpr const char* ANDROID_PHOTO_FOLDER = "Lumeno Pro";
    static constexpr const char* SAVE_PAGE = "save";
    static constexpr const char* SAVED_MESSAGE = "Your image has been saved!";
    static constexpr const char* FAILED_MESSAGE = "Your image could not be saved.";
    static constexpr const char* ORIGINAL_MISSING_NOTE =
        "Saved from the edited copy: the original photo was not found.";
    static constexpr const char* EDIT_NOT_REDONE_NOTE =
        "Saved from the edited copy: an edit could not be redone on the original.";

    PhotoExport(ContextObjects& context, platform::display::DisplayObject& view);
    ~PhotoExport();
    PhotoExport(const PhotoExport&) = delete;
    PhotoExport& operator=(const PhotoExport&) = delete;

    // Opens the save dialog at the current photo's size times originalScale (the import's
    // downscale factor); does nothing without a photo or while a save is encoding. The saved
    // file carries metadata, the EXIF kept from the photo's original.
    void showSaveDialog(double originalScale,
                        platform::services::PhotoMetadata metadata = platform::services::PhotoMetadata());
    bool isEncoding() const;
    // Where saved photos go: the services' folder, or the device's (on Android the home
    // folder's "Lumeno Pro"); none where there is neither.
    static std::optional<QString> photoFolder(const Services& services);

private:
    // What the render and write away from the UI thread ended with.
    struct Outcome {
        bool written = false;
        platform::services::RecipeRender::Source source = platform::services::RecipeRender::Source::Best;
    };

    void startEncoding();
    void rememberFormat(platform::services::PhotoFormat format);
    void prepareRender(int width, int height);
    void startRendering(int width, int height);
    void run(std::function<void()> work, std::function<void()> finished);
    void finishWhenBothDone();
    void closeSaveDialog();
    void completeSave(platform::services::RecipeRender::Source source);
    void waitForNextClick();
    void stopWaitingForClick();
    void takeNextClick();

    ContextObjects& context_;
    platform::display::DisplayObject& view_;
    std::shared_ptr<dialogs::SaveDialog> saveDialog_;
    platform::services::PhotoMetadata metadata_;
    platform::events::ListenerId saveListener_ = 0;
    std::unique_ptr<platform::motion::Timer> encodingTimer_;
    bool pauseOver_ = false;
    std::shared_ptr<Outcome> outcome_;
    // The render at the dialog's offered size, while the dialog is open.
    std::shared_ptr<PreparedRender> prepared_;
    // Set while a render runs; a render of a dialog that is gone no longer reports.
    std::shared_ptr<bool> rendering_;
    std::unique_ptr<platform::motion::Timer> clickTimer_;
    std::weak_ptr<platform::display::DisplayObject> clickSource_;
    platform::events::ListenerId clickListener_ = 0;
};

} // namespace lumeno::photos
