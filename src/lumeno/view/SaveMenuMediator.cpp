#include "lumeno/view/SaveMenuMediator.h"

#include "lumeno/events/ModelEvent.h"
#include "lumeno/events/ShowClickEvent.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "platform/display/Container.h"

namespace lumeno::view {

using lumeno::events::ModelEvent;
using lumeno::events::ShowClickEvent;
using lumeno::view::events::SaveMenuEvent;
using platform::events::Event;

namespace {

constexpr double DISABLED_ALPHA = 0.3;

void setEnabled(platform::display::DisplayObject& button, bool enabled) {
    button.setTakesInput(enabled);
    if (auto* container = dynamic_cast<platform::display::Container*>(&button))
        container->setChildrenTakeInput(enabled);
    button.setAlpha(enabled ? 1.0 : DISABLED_ALPHA);
}

} // namespace

void SaveMenuMediator::onRegister() {
    listenToBus(ModelEvent::BITMAP_CHANGED, [this](Event&) { updateEnabling(); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::PHOTO_CLICKED, [this](SaveMenuEvent&) {
        tracker().pageView(CAMERA_PAGE);
        showClick();
    });
    listenToView<SaveMenuEvent>(SaveMenuEvent::OPEN_CLICKED, [this](SaveMenuEvent&) {
        tracker().pageView(LIBRARY_PAGE);
        showClick();
    });
    listenToView<SaveMenuEvent>(SaveMenuEvent::SAVE_CLICKED, [this](SaveMenuEvent&) { showClick(); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::REDO_CLICKED,
                                [this](SaveMenuEvent&) { step(&model::MainModel::nextBitmap); });
    listenToView<SaveMenuEvent>(SaveMenuEvent::UNDO_CLICKED,
                                [this](SaveMenuEvent&) { step(&model::MainModel::previousBitmap); });
    updateEnabling();
    tracker().pageView(HOME_PAGE);
}

void SaveMenuMediator::step(void (model::MainModel::*move)()) {
    (model().*move)();
    showClick();
    updateEnabling();
}

void SaveMenuMediator::showClick() {
    sendOnBus(ShowClickEvent(ShowClickEvent::SHOW_CLICK, view().stage()));
}

void SaveMenuMediator::updateEnabling() {
    setEnabled(*view().saveButton(), model().currentBitmap() != nullptr);
    setEnabled(*view().undoButton(), model().undoEnabled());
    setEnabled(*view().redoButton(), model().redoEnabled());
}

} // namespace lumeno::view
