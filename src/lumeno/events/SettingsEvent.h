#pragma once

#include "platform/events/Event.h"

namespace lumeno::events {

// Asks for the settings file to be read into the model, or written from it.
class SettingsEvent : public platform::events::Event {
public:
    static constexpr const char* LOAD = "load";
    static constexpr const char* SAVE = "save";

    using Event::Event;
};

} // namespace lumeno::events
