#pragma once

#include "kit/net/AnalyticsTracker.h"
#include "lumeno/CommandMap.h"
#include "lumeno/ContextObjects.h"
#include "lumeno/MediatorMap.h"
#include "lumeno/Services.h"
#include "lumeno/model/MainModel.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <optional>

namespace lumeno {

namespace view {
class MainView;
}

// The spine: owns the bus, the command and mediator maps, the model and the usage tracker. It is
// built waiting for its root view and starts when the root view reaches the stage.
class MainContext {
public:
    MainContext(std::shared_ptr<view::MainView> rootView, Services services);
    ~MainContext();
    MainContext(const MainContext&) = delete;
    MainContext& operator=(const MainContext&) = delete;

    bool started() const { return started_; }
    platform::events::EventDispatcher& bus() { return bus_; }
    // Created on the first request, the same instance afterwards.
    model::MainModel& model();
    // Exists once the context started.
    net::AnalyticsTracker* tracker() { return tracker_ ? &*tracker_ : nullptr; }
    MediatorMap* mediatorMap() { return mediators_ ? &*mediators_ : nullptr; }

private:
    void start(platform::display::Stage& stage);
    void mapCommands();
    void mapMediators();

    std::shared_ptr<view::MainView> rootView_;
    Services services_;
    platform::events::EventDispatcher bus_;
    std::optional<model::MainModel> model_;
    std::optional<net::AnalyticsTracker> tracker_;
    std::optional<ContextObjects> objects_;
    std::optional<CommandMap> commands_;
    std::optional<MediatorMap> mediators_;
    platform::events::ListenerId addedListener_ = 0;
    bool started_ = false;
};

} // namespace lumeno
