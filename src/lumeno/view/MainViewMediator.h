#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/MainView.h"
#include "platform/motion/Timer.h"

#include <memory>

namespace lumeno::view {

// Lays the main view out on the stage, opens and closes tools as the model's tool changes, and
// turns a tool's apply or discard into model changes. A tool that runs out of memory is told
// in a message.
class MainViewMediator : public MediatorOf<MainView> {
public:
    static constexpr double MENU_DELAY_MS = 1000;
    static constexpr const char* OUT_OF_MEMORY_MESSAGE = "There is not enough memory to do this.";
    static constexpr int MESSAGE_WIDTH = 400;

    using MediatorOf::MediatorOf;
    void onRegister() override;

private:
    void layOut();
    void resize();
    void showPhoto();
    bool hostedToolClosesOnResize();

    std::unique_ptr<platform::motion::Timer> menuTimer_;
};

} // namespace lumeno::view
