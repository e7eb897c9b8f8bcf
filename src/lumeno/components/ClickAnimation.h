#pragma once

#include "platform/display/Container.h"
#include "platform/motion/FrameClock.h"

#include <memory>

namespace platform::display {
class Clip;
class Stage;
} // namespace platform::display

namespace lumeno::components {

// The short ring played at the pointer after a tap. It plays once it is on a stage and takes
// itself away after its art's frame 14. Neither it nor its art ever takes pointer input, so a
// tap right after it lands on the control below.
class ClickAnimation : public platform::display::Container {
public:
    static constexpr int LAST_FRAME = 14;

    ClickAnimation();
    ~ClickAnimation() override;

    // Plays a new one at the stage's pointer, above everything else on the stage.
    static void showAtPointer(platform::display::Stage& stage);

    // The art, or nullptr when the symbol is missing (the animation then leaves at once).
    const std::shared_ptr<platform::display::Clip>& art() const { return art_; }

private:
    void watchFrames();
    void stopWatching();
    void onFrame();

    std::shared_ptr<platform::display::Clip> art_;
    platform::motion::FrameClock* clock_ = nullptr;
    platform::motion::FrameClock::HandlerId handler_ = 0;
};

} // namespace lumeno::components
