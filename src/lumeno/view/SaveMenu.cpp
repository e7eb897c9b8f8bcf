/*
 * Turns taps on the bar's buttons and key presses on the stage into SaveMenuEvents, which the bar
 * dispatches on itself. Both routes end in eventTypeOf(), so a tap and its shortcut raise the same
 * event. A key press first has to miss any editable text field, match a shortcut and belong to a
 * button that a tap would reach. The key listener sits on the stage, so it is added and removed as
 * the bar enters and leaves it.
 */
#include "lumeno/view/SaveMenu.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/lib/utils/Devices.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

namespace lumeno::view {

using ::components::takeArtPart;
using lumeno::view::events::SaveMenuEvent;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::KeyboardEvent;

namespace {

constexpr double SAVE_BUTTON_MARGIN = 15;
constexpr double GROUP_OFFSET = 12;

// A tap anywhere on a button is a tap on the button: its drawn parts let the pointer through,
// up to its first ready-made state button, which stays the target.
void letPartsThrough(DisplayObject& button) {
    auto* clip = dynamic_cast<Container*>(&button);
    if (!clip)
        return;
    // Children are visited in list order, so parts before the state button lose their input and
    // those after it keep theirs.
    for (const auto& part : clip->children()) {
        if (dynamic_cast<platform::display::StateButton*>(part.get()))
            return;
        if (!part->takesInput())
            continue;
        part->setTakesInput(false);
        // A part's own switch does not cover its children, so a container needs both turned off.
        if (auto* inner = dynamic_cast<Container*>(part.get()))
            inner->setChildrenTakeInput(false);
    }
}

} // namespace

SaveMenu::SaveMenu() : SaveMenu(lib::utils::Devices::deviceFacts().hasCamera()) {}

SaveMenu::SaveMenu(bool cameraPresent) : buttonGroup_(std::make_shared<Container>()) {
    const std::shared_ptr<DisplayObject> art = assets::Assets::create("BottomMenuAssets");
    bg_ = takeArtPart(art.get(), "bg");
    photoButton_ = takeArtPart(art.get(), "photoButton");
    openButton_ = takeArtPart(art.get(), "openButton");
    saveButton_ = takeArtPart(art.get(), "saveButton");
    undoButton_ = takeArtPart(art.get(), "undoButton");
    redoButton_ = takeArtPart(art.get(), "redoButton");

    addChild(bg_);
    addChild(buttonGroup_);
    buildGroup(cameraPresent);
    for (const Part& button : {saveButton_, undoButton_, redoButton_})
        addChild(button);
    for (const Part& button : {photoButton_, openButton_, saveButton_, undoButton_, redoButton_})
        letPartsThrough(*button);

    addEventListener(platform::events::MouseEvent::CLICK, [this](Event& event) { onClick(event); });
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { listenToKeys(); });
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { stopListeningToKeys(); });
}

SaveMenu::~SaveMenu() {
    stopListeningToKeys();
}

// Moves the group's origin to the photo button and keeps the art's gap: photo at 40 and open at
// 130 become 0 and 90. Without a camera the photo button stays out of the group, though the member
// still holds it.
void SaveMenu::buildGroup(bool cameraPresent) {
    const double shift = photoButton_->x();
    photoButton_->setX(0);
    openButton_->setX(openButton_->x() - shift);
    if (!cameraPresent) {
        openButton_->setX(0);
        buttonGroup_->addChild(openButton_);
        return;
    }
    buttonGroup_->addChild(photoButton_);
    buttonGroup_->addChild(openButton_);
}

// At a view width of 800, a save button 60 wide goes to 725 and a group 200 wide to 312, slightly
// right of centre.
void SaveMenu::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    bg_->setWidth(viewWidth());
    saveButton_->setX(viewWidth() - saveButton_->width() - SAVE_BUTTON_MARGIN);
    buttonGroup_->setX(viewWidth() / 2.0 - buttonGroup_->width() / 2 + GROUP_OFFSET);
}

double SaveMenu::menuHeight() const {
    return (bg_->height() + bg_->y()) * scaleY();
}

// Climbs from the object through its ancestors, since a tap may land on a part inside a button.
// Reaching the bar itself or running out of parents gives nullptr, so a tap on the background
// raises nothing.
const char* SaveMenu::eventTypeOf(const DisplayObject* object) const {
    for (; object && object != this; object = object->parent()) {
        if (object == photoButton_.get())
            return SaveMenuEvent::PHOTO_CLICKED;
        if (object == openButton_.get())
            return SaveMenuEvent::OPEN_CLICKED;
        if (object == saveButton_.get())
            return SaveMenuEvent::SAVE_CLICKED;
        if (object == undoButton_.get())
            return SaveMenuEvent::UNDO_CLICKED;
        if (object == redoButton_.get())
            return SaveMenuEvent::REDO_CLICKED;
    }
    return nullptr;
}

void SaveMenu::onClick(Event& event) {
    if (const char* type = eventTypeOf(dynamic_cast<const DisplayObject*>(event.target())))
        dispatchEvent(SaveMenuEvent(type));
}

void SaveMenu::listenToKeys() {
    // A source still alive means the listener is already in place; a second one would raise every
    // shortcut's event twice.
    platform::display::Stage* onStage = stage();
    if (!onStage || keySource_.lock())
        return;
    keySource_ = onStage->weak_from_this();
    keyListener_ = onStage->addEventListener<KeyboardEvent>(
        KeyboardEvent::KEY_DOWN, [this](KeyboardEvent& event) { onKeyDown(event); });
}

// May run twice, on removal and again in the destructor: the reset leaves the second call nothing
// to remove.
void SaveMenu::stopListeningToKeys() {
    if (auto source = keySource_.lock())
        source->removeEventListener(keyListener_);
    keySource_.reset();
}

const SaveMenu::Part* SaveMenu::shortcutButton(const KeyboardEvent& event) const {
    // The keypad flag is masked out and the rest must match exactly, so Ctrl+Alt+Z or Ctrl+Shift+S
    // does nothing.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_Z:
        return control ? &undoButton_ : controlShift ? &redoButton_ : nullptr;
    case Qt::Key_Y:
        return control ? &redoButton_ : nullptr;
    case Qt::Key_O:
        return control ? &openButton_ : nullptr;
    case Qt::Key_S:
        return control ? &saveButton_ : nullptr;
    default:
        return nullptr;
    }
}

void SaveMenu::onKeyDown(KeyboardEvent& event) {
    // Keys typed into a text field belong to the field.
    auto* field = dynamic_cast<const platform::display::TextField*>(event.target());
    if (field && field->isEditable())
        return;
    const Part* button = shortcutButton(event);
    if (!button || !reachable(**button))
        return;
    if (const char* type = eventTypeOf(button->get()))
        dispatchEvent(SaveMenuEvent(type));
}

bool SaveMenu::reachable(const DisplayObject& button) const {
    platform::display::Stage* onStage = stage();
    if (!onStage || button.stage() != onStage || !button.takesInput())
        return false;
    // A bar slid below the stage has its centre outside it. The right and bottom limits are
    // exclusive: on a stage 800 wide, x 800 is already off.
    const QPointF centre = button.bounds(nullptr).center();
    if (centre.x() < 0 || centre.y() < 0 || centre.x() >= onStage->stageWidth() ||
        centre.y() >= onStage->stageHeight())
        return false;
    // The object found there must be the button or something inside it; anything else would take
    // the tap.
    const DisplayObject* hit = onStage->objectUnderPoint(centre);
    const auto* clip = dynamic_cast<const Container*>(&button);
    return hit == &button || (hit && clip && clip->contains(*hit));
}

} // namespace lumeno::view
