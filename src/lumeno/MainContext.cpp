/*
 * Wires the application together once its root view is on the stage. The constructor only listens;
 * start() then builds the tracker, the model and the shared objects, maps commands and mediators,
 * announces start-up on the bus and begins watching the stage. Commands and mediators share one
 * ContextObjects, which holds references into this object.
 */
#include "lumeno/MainContext.h"

#include "lumeno/ContextEvent.h"
#include "lumeno/commands/OpenDownloadCommand.h"
#include "lumeno/commands/SettingsCommand.h"
#include "lumeno/commands/ShowClickCommand.h"
#include "lumeno/commands/StartupCommand.h"
#include "lumeno/commands/SwitchToolsCommand.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/dialogs/ReviewDialogMediator.h"
#include "lumeno/events/CommandEvent.h"
#include "lumeno/events/SettingsEvent.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/ImageViewMediator.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/MainViewMediator.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/SaveMenuMediator.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/ToolsMenuMediator.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"

namespace lumeno {

using platform::events::DisplayEvents;
using platform::events::Event;

MainContext::MainContext(std::shared_ptr<view::MainView> rootView, Services services)
    : rootView_(std::move(rootView)), services_(std::move(services)) {
    // Events whose target is another display object are ignored, so only the root view's own
    // arrival starts the context.
    addedListener_ = rootView_->addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event& event) {
        if (event.target() == rootView_.get() && rootView_->stage())
            start(*rootView_->stage());
    });
}

MainContext::~MainContext() {
    // The listener captures this, and other owners may keep the root view alive longer than this
    // object.
    rootView_->removeEventListener(addedListener_);
}

model::MainModel& MainContext::model() {
    if (!model_)
        model_.emplace(bus_);
    return *model_;
}

void MainContext::start(platform::display::Stage& stage) {
    // The root view can leave the stage and come back; a second pass would map the events twice.
    if (started_)
        return;
    started_ = true;
    tracker_.emplace(services_.analytics);
    // The tracker must exist by now, as a reference to it is taken here; model() makes the model
    // if nobody asked for it earlier.
    objects_.emplace(ContextObjects{bus_, model(), *tracker_, services_});
    mapCommands();
    mapMediators();
    // StartupCommand runs as a bus listener, so it must be mapped before this event is dispatched.
    bus_.dispatchEvent(ContextEvent(ContextEvent::STARTUP_COMPLETE));
    // The views already in the root view's tree are announced after start-up.
    mediators_->watch(stage);
}

void MainContext::mapCommands() {
    // The map keeps a reference to *objects_, so start() must have filled objects_ first.
    commands_.emplace(*objects_);
    commands_->mapEvent<ContextEvent, commands::StartupCommand>(ContextEvent::STARTUP_COMPLETE);
    commands_->mapEvent<events::SettingsEvent, commands::SettingsCommand>(events::SettingsEvent::LOAD);
    commands_->mapEvent<events::SettingsEvent, commands::SettingsCommand>(events::SettingsEvent::SAVE);
    commands_->mapEvent<events::ShowClickEvent, commands::ShowClickCommand>(
        events::ShowClickEvent::SHOW_CLICK);
    commands_->mapEvent<view::events::ToolsMenuEvent, commands::SwitchToolsCommand>(
        view::events::ToolsMenuEvent::TOOL_CHANGED);
    commands_->mapEvent<events::CommandEvent, commands::OpenDownloadCommand>(
        events::CommandEvent::REVIEW_APP);
}

void MainContext::mapMediators() {
    // Needs objects_ as well, and the mappings must be complete before start() calls watch(),
    // which announces the views already present.
    mediators_.emplace(*rootView_, *objects_);
    mediators_->mapView<view::MainView, view::MainViewMediator>();
    mediators_->mapView<view::ToolsMenu, view::ToolsMenuMediator>();
    mediators_->mapView<view::SaveMenu, view::SaveMenuMediator>();
    mediators_->mapView<view::ImageView, view::ImageViewMediator>();
    mediators_->mapView<dialogs::ReviewDialog, dialogs::ReviewDialogMediator>();
}

} // namespace lumeno
