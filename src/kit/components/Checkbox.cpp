/*
 * Builds a checkbox from two art parts, a clip and a text field, and flips it on a click. The
 * clip's current frame is the only record of the state: setChecked() moves it and isChecked()
 * reads it back, so the two cannot disagree.
 */
#include "kit/components/Checkbox.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/events/ChangeEvent.h"
#include "platform/events/MouseEvent.h"

namespace components {

using events::ChangeEvent;

Checkbox::Checkbox() {
    const auto art = assets::Assets::create("CheckboxAssets");
    // The parts are taken out of the art, which is let go when the constructor ends.
    toggle_ = takeArtPart<platform::display::Clip>(art.get(), "toggle");
    labelText_ = takeArtPart<platform::display::TextField>(art.get(), "labelText");
    toggle_->gotoAndStop(UNCHECKED_FRAME);
    addChild(toggle_);
    addChild(labelText_);
    // Every part counts as the checkbox, so a click on the label toggles it too.
    setChildrenTakeInput(false);
    addEventListener(platform::events::MouseEvent::CLICK,
                     [this](platform::events::Event&) { toggleByClick(); });
}

bool Checkbox::isChecked() const {
    return toggle_->currentFrame() == CHECKED_FRAME;
}

void Checkbox::setChecked(bool checked) {
    toggle_->gotoAndStop(checked ? CHECKED_FRAME : UNCHECKED_FRAME);
}

QString Checkbox::label() const {
    return labelText_->text();
}

void Checkbox::setLabel(const QString& label) {
    if (!label.isEmpty())
        labelText_->setText(label);
}

void Checkbox::toggleByClick() {
    // The frame changes before the event goes out, so a listener that asks isChecked() already
    // gets the new state.
    setChecked(!isChecked());
    dispatchEvent(ChangeEvent(ChangeEvent::CHANGED, isChecked()));
}

} // namespace components
