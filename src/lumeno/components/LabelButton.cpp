/*
 * Builds a button from two parts taken out of one art symbol, and keeps the face and the label in
 * step when the width or the enabled state changes.
 */
#include "lumeno/components/LabelButton.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"

namespace lumeno::components {

using ::components::takeArtPart;

LabelButton::LabelButton(const QString& label) {
    const auto art = assets::Assets::create("LabelButtonAssets");
    button_ = takeArtPart<platform::display::StateButton>(art.get(), "button");
    titleText_ = takeArtPart<platform::display::TextField>(art.get(), "titleText");
    titleText_->setTakesInput(false);
    titleText_->setText(label);
    // The face goes in first so that the label is drawn over it.
    addChild(button_);
    addChild(titleText_);
}

QString LabelButton::label() const {
    return titleText_->text();
}

void LabelButton::setLabel(const QString& label) {
    titleText_->setText(label);
}

void LabelButton::setWidth(double width) {
    button_->setWidth(width);
    titleText_->setWidth(width);
}

void LabelButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    setAlpha(enabled ? 1 : DISABLED_ALPHA);
    setTakesInput(enabled);
    setChildrenTakeInput(enabled);
    // The face has an input flag of its own, which is switched along with the container's two.
    button_->setTakesInput(enabled);
}

} // namespace lumeno::components
