#include "lumeno/renderers/CheckboxRenderer.h"

#include "kit/components/Checkbox.h"
#include "kit/components/Image.h"
#include "kit/events/ChangeEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/FrameClock.h"

#include <algorithm>
#include <cstdint>

namespace lumeno::renderers {

using ::events::ChangeEvent;

namespace {

constexpr double BAND_BELOW_CHECKBOX = 30;
constexpr double SEPARATOR_OFFSET = 28;
constexpr double SEPARATOR_HEIGHT = 2;
constexpr double CHECKED_BAND_ALPHA = 0.95;
constexpr double UNCHECKED_BAND_ALPHA = 0.25;
constexpr double SEPARATOR_ALPHA = 0.2;
constexpr std::uint32_t ACCENT = 0x639AD2;
constexpr double ACCENT_STRIPE_WIDTH = 4;
constexpr double ACCENT_FRAME = 2;

} // namespace

CheckboxRenderer::CheckboxRenderer(platform::motion::FrameClock& clock)
    : clock_(clock), checkbox_(std::make_shared<Checkbox>()) {
    checkbox_->setPosition(CHECKBOX_X, CHECKBOX_Y);
    addChild(checkbox_);
    // The row decides what a tap means; the checkbox only shows the state.
    setChildrenTakeInput(false);
    addEventListener(platform::events::MouseEvent::CLICK,
                     [this](platform::events::Event&) { toggleByClick(); });
    setSize(WIDTH, rowHeight());
}

QString CheckboxRenderer::label() const {
    return checkbox_->label();
}

void CheckboxRenderer::setLabel(const QString& label) {
    checkbox_->setLabel(label);
}

bool CheckboxRenderer::isChecked() const {
    return checkbox_->isChecked();
}

raster::BitmapPtr CheckboxRenderer::picture() const {
    return thumbnail_ ? thumbnail_->bitmapData() : nullptr;
}

void CheckboxRenderer::setPicture(raster::BitmapPtr picture) {
    if (!thumbnail_) {
        thumbnail_ = std::make_shared<Image>();
        thumbnail_->setClipEdges(true);
        thumbnail_->setSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
        thumbnail_->setPosition(THUMBNAIL_X, THUMBNAIL_Y);
        addChild(thumbnail_);
        moveLabelClearOfThumbnail();
    }
    thumbnail_->setBitmapData(std::move(picture));
}

// The thumbnail covers the toggle, so the label moves right; art that puts the label close to
// the toggle would still leave its first letters under the thumbnail, so it moves further then.
void CheckboxRenderer::moveLabelClearOfThumbnail() {
    platform::display::TextField& label = *checkbox_->labelText();
    const double clear = THUMBNAIL_X + THUMBNAIL_WIDTH + LABEL_GAP - CHECKBOX_X;
    label.setX(std::max(label.x() + LABEL_SHIFT, clear));
}

double CheckboxRenderer::rowHeight() const {
    return checkbox_->height() + BAND_BELOW_CHECKBOX;
}

void CheckboxRenderer::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    draw();
}

void CheckboxRenderer::toggleByClick() {
    const bool checked = !checkbox_->isChecked();
    checkbox_->setChecked(checked);
    draw();
    // Whoever hears the change may do heavy work on the picture: let the click finish first.
    // Each tap announces its own state, so two taps within one frame still arrive as two changes.
    clock_.schedule(CHANGE_DELAY_MS, [row = weak_from_this(), checked] {
        if (std::shared_ptr<platform::display::DisplayObject> self = row.lock())
            self->dispatchEvent(ChangeEvent(ChangeEvent::CHANGED, checked, {}, true));
    });
}

void CheckboxRenderer::draw() {
    const double checkboxHeight = checkbox_->height();
    graphics().clear();
    graphics().beginFill(0x000000, checkbox_->isChecked() ? CHECKED_BAND_ALPHA : UNCHECKED_BAND_ALPHA);
    graphics().drawRect(0, 0, viewWidth(), checkboxHeight + BAND_BELOW_CHECKBOX);
    graphics().endFill();
    graphics().beginFill(0xFFFFFF, SEPARATOR_ALPHA);
    graphics().drawRect(0, checkboxHeight + SEPARATOR_OFFSET, viewWidth(), SEPARATOR_HEIGHT);
    graphics().endFill();
    // The toggle itself lies under the thumbnail, so a checked row says so in the accent colour:
    // a stripe at its edge and a frame around its thumbnail.
    if (checkbox_->isChecked()) {
        graphics().beginFill(ACCENT, 1);
        graphics().drawRect(0, 0, ACCENT_STRIPE_WIDTH, checkboxHeight + SEPARATOR_OFFSET);
        graphics().drawRect(THUMBNAIL_X - ACCENT_FRAME, THUMBNAIL_Y - ACCENT_FRAME,
                            THUMBNAIL_WIDTH + 2 * ACCENT_FRAME, THUMBNAIL_HEIGHT + 2 * ACCENT_FRAME);
        graphics().endFill();
    }
}

} // namespace lumeno::renderers
