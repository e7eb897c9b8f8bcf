#include "lumeno/view/SaveMenuMediator.h"

#include "lumeno/events/ShowClickEvent.h"
#include "lumeno/view/events/SaveMenuEvent.h"

namespace lumeno::view {

using lumeno::events::ShowClickEvent;
using lumeno::view::events::SaveMenuEvent;

void SaveMenuMediator::onRegister() {
    auto step = [this](void (model::MainModel::*move)()) {
        return std::function<void(SaveMenuEvent&)>([this, move](SaveMenuEvent&) {
            (model().*move)();
            sendOnBus(ShowClickEvent(ShowClickEvent::SHOW_CLICK, view().stage()));
        });
    };
    listenToView<SaveMenuEvent>(SaveMenuEvent::REDO_CLICKED, step(&model::MainModel::nextBitmap));
    listenToView<SaveMenuEvent>(SaveMenuEvent::UNDO_CLICKED, step(&model::MainModel::previousBitmap));
    tracker().pageView("home");
}

} // namespace lumeno::view
