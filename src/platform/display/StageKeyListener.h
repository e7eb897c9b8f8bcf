#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"

#include <functional>
#include <memory>

namespace platform::display {

// Hands the stage's key presses to a view for as long as the view is on a stage: a dialog's
// Enter and Escape reach it wherever the focus is. Made a member of the view it serves.
class StageKeyListener {
public:
    using Handler = std::function<void(events::KeyboardEvent&)>;

    StageKeyListener(DisplayObject& owner, Handler onKey);
    ~StageKeyListener();
    StageKeyListener(const StageKeyListener&) = delete;
    StageKeyListener& operator=(const StageKeyListener&) = delete;

private:
    void listen();
    void stop();

    DisplayObject& owner_;
    Handler onKey_;
    std::weak_ptr<DisplayObject> stage_;
    events::ListenerId listener_ = 0;
};

} // namespace platform::display
