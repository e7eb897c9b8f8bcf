#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace platform::events {

// Gives an event class the copy operation that re-sending needs: type, flags and every payload
// field, through the class's own copy constructor.
template <class Derived, class Base = Event> class CopyableEvent : public Base {
public:
    using Base::Base;
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace platform::events
