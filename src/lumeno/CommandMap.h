#pragma once

#include "lumeno/ContextObjects.h"

#include <string>

namespace lumeno {

// Runs a fresh command for every bus event of a mapped type whose class is the mapped one or
// derives from it. Mappings are bus listeners, so they run in the order they were made.
class CommandMap {
public:
    explicit CommandMap(ContextObjects& context) : context_(context) {}

    template <class EventClass, class CommandClass> void mapEvent(const std::string& type) {
        ContextObjects& context = context_;
        context_.bus.addEventListener<EventClass>(type, [&context](EventClass& event) {
            CommandClass command(event, context);
            command.execute();
        });
    }

private:
    ContextObjects& context_;
};

} // namespace lumeno
