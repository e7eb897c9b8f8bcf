/*
 * Draws a list row around its label and turns a click anywhere on it into a list event. Each draw
 * measures the label anew, so the text has to be set before the row is drawn. The stored width
 * decides how far band and divider reach, while their vertical places come from the label alone.
 */
#include "lumeno/renderers/SimpleRenderer.h"

#include "kit/assets/Assets.h"
#include "kit/events/ListEvent.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"

namespace lumeno::renderers {

using ::events::ListEvent;
using platform::display::TextField;

namespace {

constexpr double LABEL_X = 10;
constexpr double LABEL_Y = 12;
constexpr double PADDING_BELOW = 30;
constexpr double DIVIDER_OFFSET = 26;
constexpr double DIVIDER_HEIGHT = 2;
constexpr double BAND_ALPHA = 0.05;
constexpr double DIVIDER_ALPHA = 0.2;

// Falls back to a plain text field when the art part is absent or is no text field.
std::shared_ptr<TextField> makeLabel() {
    if (auto art =
            std::dynamic_pointer_cast<TextField>(assets::Assets::createPart("CheckboxAssets", "labelText")))
        return art;
    return std::make_shared<TextField>();
}

} // namespace

SimpleRenderer::SimpleRenderer(const std::string& label) : label_(makeLabel()) {
    label_->setText(QString::fromStdString(label));
    label_->setPosition(LABEL_X, LABEL_Y);
    addChild(label_);
    setChildrenTakeInput(false);
    addEventListener(platform::events::MouseEvent::CLICK, [this](platform::events::Event&) {
        // The text is read at the click, so it is the current one; "this->" is needed because the
        // constructor's parameter hides the method.
        dispatchEvent(ListEvent(ListEvent::ITEM_CLICKED, this->label(), true));
    });
    // Comes last because rowHeight() measures the finished label.
    setSize(WIDTH, rowHeight());
}

std::string SimpleRenderer::label() const {
    return label_->text().toStdString();
}

void SimpleRenderer::setLabel(const std::string& label) {
    label_->setText(QString::fromStdString(label));
    // The band follows the new text's height, but the size stored by setSize() stays as it was.
    draw();
}

void SimpleRenderer::setShowDivider(bool show) {
    showDivider_ = show;
    draw();
}

double SimpleRenderer::rowHeight() const {
    return label_->height() + PADDING_BELOW;
}

void SimpleRenderer::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    draw();
}

void SimpleRenderer::draw() {
    const double labelHeight = label_->height();
    graphics().clear();
    graphics().beginFill(0xFFFFFF, BAND_ALPHA);
    graphics().drawRect(0, 0, viewWidth(), labelHeight + PADDING_BELOW);
    graphics().endFill();
    if (!showDivider_)
        return;
    graphics().beginFill(0xFFFFFF, DIVIDER_ALPHA);
    // For a label 20 high the divider fills 46 to 48 and the band ends at 50.
    graphics().drawRect(0, labelHeight + DIVIDER_OFFSET, viewWidth(), DIVIDER_HEIGHT);
    graphics().endFill();
}

} // namespace lumeno::renderers
