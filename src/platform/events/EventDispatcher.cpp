/*
 * Delivers an event by fixing the path from the target up through its parents, then running the
 * matching listeners of one object after another until propagation stops. Entries are shared, so a
 * running dispatch can keep a removed listener's function alive while the removed mark prevents
 * its call. The alive_ flag does the like for dispatchers destroyed on the way.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

namespace {
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
} // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
    *alive_ = false;
    // A dispatch whose listener destroys this object goes on through its own snapshot; the mark
    // makes it skip the rest.
    for (auto& entry : entries_)
        entry->removed = true;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{nextListenerId(), type, std::move(listener)});
    entries_.push_back(entry);
    return entry->id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; });
    if (found == entries_.end())
        return;
    (*found)->removed = true;
    entries_.erase(found);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->type == type; });
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (event.dispatched_) {
        // The caller's event keeps the target and stop flags of its first delivery; listeners
        // change only the copy.
        std::unique_ptr<Event> copy = event.clone();
        deliver(*copy);
        return;
    }
    deliver(event);
}

void EventDispatcher::deliver(Event& event) {
    event.dispatched_ = true;
    event.target_ = this;

    // The bubbling path is fixed when the dispatch begins.
    std::vector<std::pair<EventDispatcher*, std::weak_ptr<bool>>> path{{this, alive_}};
    if (event.bubbles()) {
        for (EventDispatcher* up = parentDispatcher(); up; up = up->parentDispatcher())
            path.emplace_back(up, up->alive_);
    }
    for (auto& [dispatcher, alive] : path) {
        // The token holds the flag, not the dispatcher. A destroyed object ends the bubbling here,
        // before its ancestors.
        auto token = alive.lock();
        if (!token || !*token)
            break;
        event.currentTarget_ = dispatcher;
        dispatcher->runListeners(event);
        if (event.propagationStopped())
            break;
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::runListeners(Event& event) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& entry : entries_) {
        if (entry->type == event.type())
            snapshot.push_back(entry);
    }
    for (auto& entry : snapshot) {
        if (entry->removed)
            continue;
        entry->listener(event);
        if (event.immediatePropagationStopped())
            break;
    }
}

} // namespace platform::events
