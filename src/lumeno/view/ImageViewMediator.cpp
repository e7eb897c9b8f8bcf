#include "lumeno/view/ImageViewMediator.h"

#include "lumeno/dialogs/ToolFrame.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/model/MainModel.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/events/ImageViewEvent.h"

#include <algorithm>

namespace lumeno::view {

using lumeno::events::ModelEvent;
using lumeno::view::events::ImageViewEvent;

void ImageViewMediator::onRegister() {
    listenToBus<ModelEvent>(ModelEvent::BITMAP_CHANGED,
                            [this](ModelEvent&) { view().setBitmapData(model().currentBitmap()); });
    // A tool opening or closing changes what "before" means.
    listenToBus<ModelEvent>(ModelEvent::TOOL_CHANGED, [this](ModelEvent&) { view().stopComparing(); });
    listenToView(ImageViewEvent::COMPARE, [this](platform::events::Event&) { compare(); });
}

void ImageViewMediator::compare() {
    if (const dialogs::ToolFrame* tool = openTool())
        view().showCompared(tool->sourceData(), QString::fromLatin1(BEFORE), freeTop());
    else if (const auto& history = model().bitmapHistory(); !history.empty())
        view().showCompared(history.front(), QString::fromLatin1(ORIGINAL), freeTop());
}

const MainView* ImageViewMediator::host() {
    return dynamic_cast<const MainView*>(view().parent());
}

// The tool the main view hosts over the image view, if it is one that took over the photo.
const dialogs::ToolFrame* ImageViewMediator::openTool() {
    const MainView* main = host();
    return main ? dynamic_cast<const dialogs::ToolFrame*>(main->currentTool().get()) : nullptr;
}

// The top menu, where it is slid in, would hide a label at the view's top edge.
double ImageViewMediator::freeTop() {
    const MainView* main = host();
    if (!main)
        return 0;
    const ToolsMenu& menu = *main->toolsMenu();
    return std::max(0.0, menu.y() + menu.menuHeight() - view().y());
}

} // namespace lumeno::view
