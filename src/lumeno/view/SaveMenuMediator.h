#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/SaveMenu.h"

#include <QStringList>
#include <memory>

namespace platform::motion {
class Timer;
}

namespace lumeno::photos {
class CameraCapture;
class PhotoExport;
class PhotoImport;
} // namespace lumeno::photos

namespace lumeno::view {

class HistoryWalk;

// Enables the bottom menu's buttons from the model, runs undo and redo, gives every press its
// click feedback and page view, and runs the photo import and export: Photo and Open (and files
// dropped on the window or named at start) open a photo, Save saves it.
class SaveMenuMediator : public MediatorOf<SaveMenu> {
public:
    static constexpr const char* HOME_PAGE = "home";
    static constexpr const char* CAMERA_PAGE = "loadCamera";
    static constexpr const char* LIBRARY_PAGE = "loadImage";

    SaveMenuMediator(SaveMenu& view, ContextObjects& context);
    ~SaveMenuMediator() override;
    void onRegister() override;

private:
    void takePhoto();
    void browsePhotos();
    // Photos handed over from outside the menu: the first that can be read, as if chosen in the
    // browser.
    void openFiles(const QStringList& files);
    void listenForFiles();
    void step(void (HistoryWalk::*move)());
    void showClick();
    void updateEnabling();

    std::unique_ptr<photos::PhotoImport> import_;
    // Photo's capture screen; none without a stage.
    std::unique_ptr<photos::CameraCapture> camera_;
    std::unique_ptr<photos::PhotoExport> export_;
    std::unique_ptr<HistoryWalk> walk_;
    std::unique_ptr<platform::motion::Timer> startTimer_;
};

} // namespace lumeno::view
