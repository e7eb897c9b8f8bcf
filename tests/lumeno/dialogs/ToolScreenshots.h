#pragma once

#include "../view/WorkspaceFixture.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "support/Screenshot.h"

#include <functional>
#include <initializer_list>

namespace workspace {

// Tools opened one after another from the tools menu, each shot once it has settled and closed
// again before the next, for a person to look at; each dialog must draw within its frame.
class ToolScreenshots : public Workspace {
protected:
    struct Shot {
        const char* tool;
        const char* file;
    };

    // mark, when given, works on the open tool before its shot.
    template <class Dialog>
    void shootEach(std::initializer_list<Shot> shots, int settleMs,
                   const std::function<void(Dialog&)>& mark = {}) {
        for (const auto& [id, file] : shots) {
            toolsMenu().dispatchEvent(
                lumeno::view::events::ToolsMenuEvent(lumeno::view::events::ToolsMenuEvent::TOOL_CHANGED, id));
            h.clock.advance(settleMs);
            auto dialog = std::dynamic_pointer_cast<Dialog>(mainView().currentTool());
            ASSERT_TRUE(dialog) << id;
            if (mark)
                mark(*dialog);
            EXPECT_TRUE(screenshot::save(*h.stage, file));
            EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *dialog, dialog->bg()->bounds(nullptr)))
                << file;
            h.stage->pressKey(Qt::Key_Escape);
            h.clock.advance(700);
        }
    }
};

} // namespace workspace
