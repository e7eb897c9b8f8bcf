#pragma once

#include "kit/net/AnalyticsTracker.h"
#include "lumeno/Services.h"
#include "lumeno/model/MainModel.h"
#include "platform/events/EventDispatcher.h"

namespace lumeno {

// What every command and mediator is given: the bus, the shared model and tracker, and the
// outside services.
struct ContextObjects {
    platform::events::EventDispatcher& bus;
    model::MainModel& model;
    net::AnalyticsTracker& tracker;
    Services& services;
};

} // namespace lumeno
