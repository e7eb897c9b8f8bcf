#include "lumeno/view/MainViewMediator.h"

#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/photos/OkMessage.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/WelcomeView.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"

namespace lumeno::view {

using lumeno::events::ModelEvent;
using lumeno::events::ToolDialogEvent;
using platform::events::DisplayEvents;
using platform::events::Event;

void MainViewMediator::onRegister() {
    layOut();
    if (platform::display::Stage* stage = view().stage())
        listenTo(*stage, DisplayEvents::RESIZE, [this](Event&) { resize(); });

    // A new picture (an undo, a photo opened or dropped while a tool slides in) ends the tool
    // that worked on the old one, in the model too, or choosing that tool again would do nothing.
    listenToBus<ModelEvent>(ModelEvent::BITMAP_CHANGED, [this](ModelEvent&) {
        view().welcomeView()->setVisible(false);
        model().setCurrentTool(std::nullopt);
        view().showTool(std::nullopt);
    });
    listenToBus<ModelEvent>(ModelEvent::TOOL_CHANGED, [this](ModelEvent&) {
        if (!model().currentTool())
            model().setToolBytes(0);
        if (view().currentTool())
            showPhoto();
        view().showTool(model().currentTool());
    });

    listenToView<ToolDialogEvent>(ToolDialogEvent::APPLY, [this](ToolDialogEvent& event) {
        // The tool is gone, and its copies with it.
        model().setToolBytes(0);
        if (event.step)
            model().addBitmap(event.bitmapData, *event.step);
        else
            model().addBitmap(event.bitmapData);
        model().setCurrentTool(std::nullopt);
    });
    listenToView<ToolDialogEvent>(ToolDialogEvent::DISCARD,
                                  [this](ToolDialogEvent&) { model().setCurrentTool(std::nullopt); });
    listenToView<ToolDialogEvent>(ToolDialogEvent::HELD_MEMORY,
                                  [this](ToolDialogEvent& event) { model().setToolBytes(event.heldBytes); });
    listenToView<ToolDialogEvent>(ToolDialogEvent::OUT_OF_MEMORY, [](ToolDialogEvent&) {
        photos::OkMessage::show(OUT_OF_MEMORY_MESSAGE, MESSAGE_WIDTH);
    });

    if (platform::display::Stage* stage = view().stage()) {
        menuTimer_ = std::make_unique<platform::motion::Timer>(stage->clock(), MENU_DELAY_MS, 1);
        menuTimer_->setCallback([this] { view().showMenus(true); });
        menuTimer_->start();
    }
}

void MainViewMediator::layOut() {
    if (platform::display::Stage* stage = view().stage())
        view().setSize(stage->stageWidth(), stage->stageHeight());
}

void MainViewMediator::resize() {
    layOut();
    if (hostedToolClosesOnResize())
        model().setCurrentTool(std::nullopt);
}

// A tool that ends without its own outcome (another tool chosen while the menus slide away, a
// new size, a new picture) leaves its mode and its preview on the image view: the rotation its
// turned picture, the others their working copy, which the next tool would take for the photo.
void MainViewMediator::showPhoto() {
    view().imageView()->setMode(ImageView::NORMAL_MODE);
    view().imageView()->setBitmapData(model().currentBitmap());
}

bool MainViewMediator::hostedToolClosesOnResize() {
    const std::optional<std::string>& id = view().currentToolId();
    const ToolRow* row = id ? ToolTable::find(*id) : nullptr;
    return row && row->closesOnResize;
}

} // namespace lumeno::view
