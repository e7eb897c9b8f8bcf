#pragma once

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/components/Slider.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/ToolFrame.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"
#include "platform/motion/Timer.h"
#include "platform/services/DeviceFacts.h"
#include "support/PixelHelpers.h"
#include "support/StageHelpers.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace dialog_tests {

// A device with only a screen: its size and density decide whether dialogs take tablet widths.
class ScreenFacts : public platform::services::DeviceFacts {
public:
    ScreenFacts(QSize resolution, double dpi) : resolution_(resolution), dpi_(dpi) {}
    QString operatingSystem() const override { return "Linux"; }
    QString manufacturer() const override { return "Test"; }
    QSize screenResolution() const override { return resolution_; }
    double screenDotsPerInch() const override { return dpi_; }
    QString capabilitySummary() const override { return {}; }
    bool hasCamera() const override { return false; }
    QString homeFolder() const override { return {}; }
    QString desktopFolder() const override { return {}; }

private:
    QSize resolution_;
    double dpi_;
};

inline void useScreen(QSize resolution, double dpi) {
    lib::utils::Devices::setDeviceFacts(std::make_shared<ScreenFacts>(resolution, dpi));
}

// A grey-blue picture with a red, a green and a blue stripe, so channel and colour changes show.
inline raster::BitmapPtr stripes(int width = 8, int height = 6) {
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, false, 0xFF607080);
    bitmap->fillRect({0, 0, width, 1}, 0xFFC03020);
    bitmap->fillRect({0, 1, width, 1}, 0xFF30B040);
    bitmap->fillRect({0, 2, width, 1}, 0xFF2040D0);
    return bitmap;
}

using fixtures::samePixels;
using stage_helpers::centreOf;
using stage_helpers::clickAnimations;

// A stage holding a display bitmap that shows a photo, and a host container for the dialogs;
// the host records every outcome its tool raises. The screen is a desktop one, not a tablet.
class DialogTest : public testing::Test {
protected:
    DialogTest() {
        useScreen({800, 600}, 96);
        stage->resize(1024, 768);
        stage->addChild(display);
        stage->addChild(host);
    }
    ~DialogTest() override { lib::utils::Devices::setDeviceFacts(nullptr); }

    template <class Dialog> std::shared_ptr<Dialog> open() {
        auto dialog = std::make_shared<Dialog>(clock, display);
        listen(*dialog);
        host->addChild(dialog);
        return dialog;
    }

    void listen(platform::events::EventDispatcher& tool) {
        for (const char* type :
             {lumeno::events::ToolDialogEvent::APPLY, lumeno::events::ToolDialogEvent::DISCARD})
            tool.addEventListener<lumeno::events::ToolDialogEvent>(
                type, [this](lumeno::events::ToolDialogEvent& event) {
                    outcomes.push_back({event.type(), event.bitmapData});
                });
    }

    void tap(QPointF point) {
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }
    void tap(const platform::display::DisplayObject& object) { tap(centreOf(object)); }
    void tapButton(const lumeno::dialogs::ToolFrame& frame, const QString& label) {
        tap(*frame.buttonContainer()->button(label));
    }

    // A real drag of the slider's fill to the position, one frame apart as the slider reads it.
    void slide(const lumeno::components::Slider& slider, double position) {
        const QRectF track = slider.track()->bounds(nullptr);
        const QPointF from = track.center();
        const QPointF to(track.left() + position * track.width(), track.center().y());
        stage_helpers::drag(*stage, clock, from, to);
    }

    raster::BitmapPtr photo = stripes();
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<platform::display::BitmapView> display =
        std::make_shared<platform::display::BitmapView>(photo);
    std::shared_ptr<platform::display::Container> host = std::make_shared<platform::display::Container>();
    struct Outcome {
        std::string type;
        raster::BitmapPtr bitmap;
    };
    std::vector<Outcome> outcomes;
};

} // namespace dialog_tests
