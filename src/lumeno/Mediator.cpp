/*
 * Notes down every listener a mediator adds, so that its destruction can take them all off again.
 */
#include "lumeno/Mediator.h"

namespace lumeno {

Mediator::Mediator(platform::events::EventDispatcher& view, ContextObjects& context)
    : view_(view), context_(context) {}

Mediator::~Mediator() {
    for (const Registration& registration : registrations_) {
        // An expired token means the raw source pointer must not be followed.
        if (!registration.sourceLifetime.expired())
            registration.source->removeEventListener(registration.id);
    }
}

void Mediator::remember(platform::events::EventDispatcher& source, platform::events::ListenerId id) {
    registrations_.push_back({&source, source.lifetime(), id});
}

} // namespace lumeno
