#pragma once

#include "lumeno/MainContext.h"
#include "lumeno/Services.h"

#include <memory>

namespace platform::display {
class Stage;
}

namespace lumeno {

namespace view {
class MainView;
}

// The application: builds the root view and the context and puts the root view on the stage,
// which starts everything.
class Lumeno {
public:
    Lumeno(platform::display::Stage& stage, Services services);
    ~Lumeno();

    view::MainView& mainView() { return *mainView_; }
    MainContext& mainContext() { return *mainContext_; }

private:
    std::shared_ptr<view::MainView> mainView_;
    std::unique_ptr<MainContext> mainContext_;
};

} // namespace lumeno
