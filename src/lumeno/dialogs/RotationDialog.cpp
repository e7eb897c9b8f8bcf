/*
 * Clicks that reach the dialog are traced from their target up to one of four art buttons, and the
 * matching action changes the picture held in steps_ and joins the list in pressed_. The image
 * component then receives the new picture. The button row ends the session by handing over that
 * picture or putting the source back.
 */
#include "lumeno/dialogs/RotationDialog.h"

#include "kit/assets/Assets.h"
#include "kit/components/Image.h"
#include "lumeno/components/LabelButton.h"
#include "picture/recipe/Replay.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

namespace lumeno::dialogs {

using platform::display::DisplayObject;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {

std::shared_ptr<DisplayObject> rotateArt() {
    std::shared_ptr<DisplayObject> art = assets::Assets::create("RotateDialogAssets");
    // The dialog dereferences art_ when it looks up its buttons, so missing art becomes an empty
    // container, not null.
    if (!art)
        art = std::make_shared<platform::display::Container>();
    return art;
}

} // namespace

// The base class is built first, so it reads image->bitmap() before image is moved from, and
// sourceData() is ready for steps_. art_ must stay declared ahead of the four buttons, which are
// looked up in it.
RotationDialog::RotationDialog(platform::motion::FrameClock& clock, std::shared_ptr<Image> image)
    : AbstractToolDialog(clock, image->bitmap()), image_(std::move(image)), steps_(sourceData()),
      art_(rotateArt()), rotateLeft_(artButton("rotateLeftButton")),
      rotateRight_(artButton("rotateRightButton")), flip_(artButton("flipButton")),
      mirror_(artButton("mirrorButton")) {
    setTitle(TITLE);
    addChild(art_);
    addEventListener(MouseEvent::CLICK, [this](Event& event) { runGuarded([&] { onClick(event); }); });
    setSize(WIDTH, HEIGHT);
}

std::shared_ptr<DisplayObject> RotationDialog::artButton(const char* name) const {
    return assets::Assets::part(*art_, name);
}

void RotationDialog::setSize(double width, double height) {
    AbstractToolDialog::setSize(width, height);
    placeArt();
}

// The base class lays out before the art exists.
void RotationDialog::placeArt() {
    if (!art_)
        return;
    // Centres the art: on a background 230 wide, art 150 wide gets x = 115 - 75 = 40.
    art_->setX(bg()->width() / 2 - art_->width() / 2);
    art_->setY(ART_Y);
}

// The art's buttons are told apart by the object under the pointer; any other click (the button
// row included, which has its own handler) is no step.
void RotationDialog::onClick(Event& event) {
    // The target may be a child nested inside a button, hence the climb through the parents. It
    // ends at the dialog itself, at a null parent, or at once if the target is no display object.
    for (auto* object = dynamic_cast<DisplayObject*>(event.target()); object && object != this;
         object = object->parent()) {
        if (step(*object)) {
            showStep();
            showClickAnimation();
            return;
        }
    }
}

// Returns false, with nothing changed or recorded, when the object is none of the four buttons,
// which lets onClick try its parent.
bool RotationDialog::step(const DisplayObject& button) {
    using recipe::RotationAction;
    RotationAction action{};
    if (&button == rotateLeft_.get())
        action = RotationAction::RotateLeft;
    else if (&button == rotateRight_.get())
        action = RotationAction::RotateRight;
    else if (&button == flip_.get())
        action = RotationAction::Flip;
    else if (&button == mirror_.get())
        action = RotationAction::Mirror;
    else
        return false;
    recipe::Replay::press(action, steps_);
    pressed_.actions.push_back(action);
    return true;
}

// A turn may swap width and height, so the component fits the picture to the window afresh.
void RotationDialog::showStep() {
    image_->setBitmapData(steps_.working());
    if (const platform::display::Stage* onStage = stage())
        image_->setSize(onStage->stageWidth(), onStage->stageHeight());
}

void RotationDialog::onButtonClicked(components::LabelButton& button) {
    if (button.label() == DISCARD) {
        // Steps have been shown by swapping the image component's bitmap, so the source has to be
        // put back there before the dialog reports the discard.
        image_->setBitmapData(sourceData());
        discard();
    } else {
        apply(steps_.working());
    }
    showClickAnimation();
}

std::optional<recipe::Step> RotationDialog::recipeStep() const {
    return pressed_;
}

} // namespace lumeno::dialogs
