#pragma once

#include <memory>
#include <string>

namespace platform::events {

class EventDispatcher;

// The base of every event: a type string that chooses the handlers, a bubbling flag, and the
// target and current target that a dispatch fills in. Classes that may be sent twice override
// clone(); a dispatcher sends a copy of an event that was already delivered once.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Ends the dispatch after the listeners of the current object.
    void stopPropagation() { propagationStopped_ = true; }
    // Ends the dispatch after the listener that is running.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

    // A copy with the same type, payload and flags, not yet dispatched. The base copies the type
    // and the flags; a class with a payload copies it too.
    virtual std::unique_ptr<Event> clone() const;
    bool dispatched() const { return dispatched_; }

protected:
    Event(const Event& other);

private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool dispatched_ = false;
};

} // namespace platform::events
