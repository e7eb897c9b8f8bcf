/*
 * Builds the pill from two parts taken out of one art symbol, the background added first so that
 * the text is drawn over it.
 */
#include "lumeno/view/CompareLabel.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "platform/display/TextField.h"

namespace lumeno::view {

using ::components::takeArtPart;

CompareLabel::CompareLabel() {
    const auto art = assets::Assets::create("CompareLabelAssets");
    bg_ = takeArtPart(art.get(), "bg");
    labelText_ = takeArtPart<platform::display::TextField>(art.get(), "labelText");
    addChild(bg_);
    addChild(labelText_);
    // The size is the background's and is set once, so a longer text does not change it.
    AbstractView::setSize(bg_->width(), bg_->height());
    setTakesInput(false);
    setChildrenTakeInput(false);
}

QString CompareLabel::text() const {
    return labelText_->text();
}

void CompareLabel::setText(const QString& text) {
    labelText_->setText(text);
}

} // namespace lumeno::view
