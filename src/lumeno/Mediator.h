#pragma once

#include "lumeno/ContextObjects.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace lumeno {

// Connects one view to the model and the bus. Every listener registered through the listen
// operations is removed when the mediator is discarded, which happens when its view leaves the
// display tree.
class Mediator {
public:
    Mediator(platform::events::EventDispatcher& view, ContextObjects& context);
    virtual ~Mediator();
    Mediator(const Mediator&) = delete;
    Mediator& operator=(const Mediator&) = delete;

    // Runs right after creation, with the view and the shared objects already given.
    virtual void onRegister() = 0;

protected:
    template <class EventClass = platform::events::Event>
    void listenToView(const std::string& type,
                      std::type_identity_t<std::function<void(EventClass&)>> handler) {
        listenTo<EventClass>(view_, type, std::move(handler));
    }
    template <class EventClass = platform::events::Event>
    void listenToBus(const std::string& type,
                     std::type_identity_t<std::function<void(EventClass&)>> handler) {
        listenTo<EventClass>(context_.bus, type, std::move(handler));
    }
    template <class EventClass = platform::events::Event>
    void listenTo(platform::events::EventDispatcher& source, const std::string& type,
                  std::type_identity_t<std::function<void(EventClass&)>> handler) {
        remember(source, source.addEventListener<EventClass>(type, std::move(handler)));
    }
    void sendOnBus(platform::events::Event& event) { context_.bus.dispatchEvent(event); }
    void sendOnBus(platform::events::Event&& event) { context_.bus.dispatchEvent(event); }

    model::MainModel& model() { return context_.model; }
    net::AnalyticsTracker& tracker() { return context_.tracker; }
    Services& services() { return context_.services; }
    ContextObjects& context() { return context_; }

private:
    struct Registration {
        platform::events::EventDispatcher* source;
        std::weak_ptr<bool> sourceLifetime;
        platform::events::ListenerId id;
    };
    void remember(platform::events::EventDispatcher& source, platform::events::ListenerId id);

    platform::events::EventDispatcher& view_;
    ContextObjects& context_;
    std::vector<Registration> registrations_;
};

// A mediator that knows its view's class.
template <class ViewClass> class MediatorOf : public Mediator {
public:
    MediatorOf(ViewClass& view, ContextObjects& context) : Mediator(view, context), view_(view) {}

protected:
    ViewClass& view() { return view_; }

private:
    ViewClass& view_;
};

} // namespace lumeno
