/*
 * Checks that a CommandMap turns events on a bus into commands, choosing by the event's class as
 * well as its name. Each test builds a Harness, maps an event to a command, dispatches on the
 * harness's bus and then reads the outcome from the recording client, the model or a counter.
 * SwitchToolsCommand shows the effect of a real command, while CountingCommand shows how many
 * instances ran.
 */
#include "lumeno/CommandMap.h"
#include "lumeno/commands/SwitchToolsCommand.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "support/RecordingAnalyticsClient.h"

#include <gtest/gtest.h>

using lumeno::CommandMap;
using lumeno::ContextObjects;
using lumeno::events::ModelEvent;
using lumeno::view::events::ToolsMenuEvent;
using platform::events::Event;

namespace {

struct Harness {
    Harness() { model.addBitmap(std::make_shared<raster::BitmapData>(4, 4)); }

    // Members are built in the order they are declared, and the later ones are made from the
    // earlier ones, so bus must stay above model and context above commands.
    platform::events::EventDispatcher bus;
    lumeno::model::MainModel model{bus};
    std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
    net::AnalyticsTracker tracker{client};
    lumeno::Services services{client, {}};
    ContextObjects context{bus, model, tracker, services};
    CommandMap commands{context};
};

// Counts executions, and fails if one instance is executed twice.
class CountingCommand : public lumeno::Command<Event> {
public:
    using Command::Command;
    void execute() override {
        // The old value of runs is compared, so a first run sees 0 and a second run of the same
        // instance would see 1 and fail.
        EXPECT_EQ(runs++, 0) << "a command instance ran twice";
        ++executed;
    }
    int runs = 0;
    // Static because the map creates the instances and the test holds none of them. The count
    // outlives a test, so it is set to 0 before use.
    static inline int executed = 0;
};

} // namespace

TEST(CommandMap, RunsTheCommandOnlyForTheMappedClass) {
    Harness h;
    h.commands.mapEvent<ToolsMenuEvent, lumeno::commands::SwitchToolsCommand>(ToolsMenuEvent::TOOL_CHANGED);

    h.bus.dispatchEvent(ModelEvent(ModelEvent::TOOL_CHANGED));
    EXPECT_TRUE(h.client->reports.empty());
    EXPECT_FALSE(h.model.currentTool());

    h.bus.dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, "crop"));
    EXPECT_EQ(h.client->reports, std::vector<std::string>{"page crop"});
    EXPECT_EQ(h.model.currentTool(), "crop");
}

TEST(CommandMap, ChoosingTheSameToolTwiceReportsTwiceAndChangesOnce) {
    Harness h;
    h.commands.mapEvent<ToolsMenuEvent, lumeno::commands::SwitchToolsCommand>(ToolsMenuEvent::TOOL_CHANGED);
    int toolChanges = 0;
    h.bus.addEventListener<ModelEvent>(ModelEvent::TOOL_CHANGED, [&](ModelEvent&) { ++toolChanges; });

    for (int i = 0; i < 2; ++i)
        h.bus.dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, "color"));
    EXPECT_EQ(h.client->reports, (std::vector<std::string>{"page color", "page color"}));
    EXPECT_EQ(toolChanges, 1);
}

TEST(CommandMap, MakesAFreshCommandForEveryDelivery) {
    Harness h;
    h.commands.mapEvent<Event, CountingCommand>("ping");
    CountingCommand::executed = 0;
    // nested is set before the inner dispatch, otherwise the listener would call itself without
    // end. The outer and the one inner ping make two deliveries, and the inner one starts while
    // the outer is still being handled.
    h.bus.addEventListener("ping", [&, nested = false](Event&) mutable {
        if (!nested) {
            nested = true;
            h.bus.dispatchEvent(Event("ping"));
        }
    });
    h.bus.dispatchEvent(Event("ping"));
    EXPECT_EQ(CountingCommand::executed, 2);
}
