#pragma once

#include "lumeno/ContextObjects.h"

namespace lumeno {

// A short-lived object made for one bus event: built with the event and the context's objects,
// executed once, then dropped.
template <class EventClass> class Command {
public:
    Command(EventClass& event, ContextObjects& context) : event_(event), context_(context) {}
    virtual ~Command() = default;
    virtual void execute() = 0;

protected:
    EventClass& event() { return event_; }
    model::MainModel& model() { return context_.model; }
    net::AnalyticsTracker& tracker() { return context_.tracker; }
    platform::events::EventDispatcher& bus() { return context_.bus; }
    Services& services() { return context_.services; }

private:
    EventClass& event_;
    ContextObjects& context_;
};

} // namespace lumeno
