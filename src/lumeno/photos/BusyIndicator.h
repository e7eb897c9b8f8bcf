#pragma once

#include "lumeno/view/AbstractView.h"
#include "platform/motion/FrameClock.h"

#include <QString>

#include <memory>

namespace platform::display {
class Clip;
}
namespace lumeno::components {
class LabelButton;
}

namespace lumeno::photos {

// The notice of a photo being opened, from the art symbol BusyIndicatorAssets: a panel with a
// turning spinner, a line of text and "Cancel", which sends the dialog manager's "cancel" on the
// notice. It is built unseen, taking no presses, until reveal(): a wait too short to notice
// shows nothing. A message given replaces the art's line, which tells of a photo being opened.
class BusyIndicator : public view::AbstractView {
public:
    static constexpr const char* CANCEL = "Cancel";
    static constexpr int BUTTON_WIDTH = 150;
    static constexpr double BUTTON_BOTTOM_MARGIN = 20;
    // One of the spinner's twelve steps; a turn takes a second.
    static constexpr double SPIN_STEP_MS = 1000.0 / 12;

    explicit BusyIndicator(const QString& message = {});
    ~BusyIndicator() override;

    bool isRevealed() const { return revealed_; }
    void reveal();

    const std::shared_ptr<platform::display::Clip>& spinner() const { return spinner_; }
    const std::shared_ptr<components::LabelButton>& cancelButton() const { return cancelButton_; }

private:
    void startSpinning();
    void stopSpinning();
    void spin();

    std::shared_ptr<platform::display::DisplayObject> bg_;
    std::shared_ptr<platform::display::Clip> spinner_;
    std::shared_ptr<components::LabelButton> cancelButton_;
    bool revealed_ = false;
    platform::motion::FrameClock* clock_ = nullptr;
    platform::motion::FrameClock::HandlerId spinHandler_ = 0;
};

} // namespace lumeno::photos
