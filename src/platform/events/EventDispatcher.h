#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::events {

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

// Keeps listeners per type string and delivers events to them synchronously, in registration
// order. A dispatch runs the target's listeners and then, for a bubbling event, those of each
// ancestor (parentDispatcher()), nearest first. Each object's listeners are taken as they stood
// when the dispatch reached it began: a listener added meanwhile waits for the next event, and
// one removed meanwhile is skipped, because whatever it captured may be gone.
class EventDispatcher {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener listener);
    // A listener that only hears events of class E or of a class derived from it.
    template <class E>
    ListenerId addEventListener(const std::string& type, std::function<void(E&)> listener) {
        return addEventListener(type, [listener = std::move(listener)](Event& event) {
            if (auto* typed = dynamic_cast<E*>(&event))
                listener(*typed);
        });
    }
    void removeEventListener(ListenerId id);
    bool hasEventListener(const std::string& type) const;

    // Delivers the event; an event that was delivered before is sent as its clone().
    void dispatchEvent(Event& event);
    void dispatchEvent(Event&& event) { dispatchEvent(event); }

    // The next object up a bubbling path; display objects answer with their parent.
    virtual EventDispatcher* parentDispatcher() const { return nullptr; }

    // Expires when this dispatcher is destroyed; lets a holder of listener ids tell whether
    // removing them is still needed.
    std::weak_ptr<bool> lifetime() const { return alive_; }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener listener;
        bool removed = false;
    };

    void deliver(Event& event);
    void runListeners(Event& event);

    std::vector<std::shared_ptr<Entry>> entries_;
    // Lets a dispatch notice that an object on its path was destroyed by a listener.
    std::shared_ptr<bool> alive_;
};

} // namespace platform::events
