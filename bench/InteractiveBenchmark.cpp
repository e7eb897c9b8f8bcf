// What a user feels: the real application in its real window, 1920 × 1080 on Qt's offscreen
// platform, with a camera photo of 4032 × 3024 opened. Each iteration is one frame as the window
// sees it: the input of that frame, one tick of the clock and the paint it asks for, flushed at
// once. Times are the CPU of the whole process per frame, every thread counted, since the
// pictures may be worked on the thread pool.
//
// - slider step: the brightness slider dragged one pixel a frame, back and forth along its
//   track; every seventh frame or so the preview timer recomputes the photo.
// - menu slide: the menus sliding away and back in, frame by frame, over the photo.

#include "CameraPhoto.h"
#include "lumeno/Lumeno.h"
#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/StateButton.h"
#include "platform/host/HostWindow.h"
#include "platform/motion/ManualClock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "lumeno-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The application in its window with the camera photo open and the menus slid in.
class Workspace {
public:
    Workspace() {
        if (!writeCameraPhoto(folder_.filePath("camera.jpg")))
            throw std::runtime_error("cannot write the camera photo");
        window_.resize(STAGE_WIDTH, STAGE_HEIGHT);
        window_.show();
        // Painting starts once the platform says the window is exposed.
        for (int i = 0; i < 1000 && !(window_.windowHandle() && window_.windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        lumeno::Services services;
        services.settingsFolder = folder_.filePath("settings");
        services.photoFolder = folder_.path();
        services.startFiles << folder_.filePath("camera.jpg");
        app_ = std::make_unique<lumeno::Lumeno>(*stage_, std::move(services));
        frames(2000);
    }
    ~Workspace() {
        // The application goes before the clock and the stage it runs on.
        app_.reset();
    }

    lumeno::view::MainView& mainView() { return app_->mainView(); }
    platform::display::Stage& stage() { return *stage_; }

    // One frame: a tick of the clock and the paint it asked for, done before returning.
    void frame() {
        clock_.advanceTicks(1);
        QApplication::sendPostedEvents(&window_, QEvent::UpdateRequest);
    }
    void frames(double ms) {
        for (double t = 0; t < ms; t += 1000.0 / platform::motion::FrameClock::TICKS_PER_SECOND)
            frame();
    }

private:
    // Before any widget.
    QApplication& application_ = application();
    QTemporaryDir folder_;
    platform::motion::ManualClock clock_;
    std::shared_ptr<platform::display::Stage> stage_ = std::make_shared<platform::display::Stage>(clock_);
    platform::host::HostWindow window_{stage_};
    std::unique_ptr<lumeno::Lumeno> app_;
};

void sliderStep(benchmark::State& state) {
    Workspace workspace;
    workspace.mainView().toolsMenu()->dispatchEvent(lumeno::view::events::ToolsMenuEvent(
        lumeno::view::events::ToolsMenuEvent::TOOL_CHANGED, lumeno::data::ToolTypes::BRIGHTNESS));
    workspace.frames(1000);
    auto dialog =
        std::dynamic_pointer_cast<lumeno::dialogs::BrightnessDialog>(workspace.mainView().currentTool());
    if (!dialog) {
        state.SkipWithError("the brightness dialog did not open");
        return;
    }
    const QRectF track = dialog->brightnessSlider()->track()->bounds(nullptr);
    QPointF pointer(track.center().x() - track.width() / 4, track.center().y());
    workspace.stage().movePointer(pointer);
    workspace.stage().pressPointer(pointer);
    workspace.frame();
    double step = 1;
    for (auto _ : state) {
        if (pointer.x() + step > track.center().x() + track.width() / 4 ||
            pointer.x() + step < track.center().x() - track.width() / 4)
            step = -step;
        pointer.rx() += step;
        workspace.stage().movePointer(pointer);
        workspace.frame();
    }
    workspace.stage().releasePointer(pointer);
}
BENCHMARK(sliderStep)
    ->Name("interactive_slider_step")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void menuSlide(benchmark::State& state) {
    Workspace workspace;
    // Each direction is timed frame by frame and turned round once a frame left the menu still.
    const auto& menu = *workspace.mainView().toolsMenu();
    bool show = false;
    double lastY = menu.y();
    for (auto _ : state) {
        if (menu.y() == lastY) {
            workspace.mainView().showMenus(show);
            show = !show;
        }
        lastY = menu.y();
        workspace.frame();
    }
}
BENCHMARK(menuSlide)
    ->Name("interactive_menu_slide_frame")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
