/*
 * Lays out a row of equally wide buttons and passes their clicks to one handler. Setting the
 * labels throws the old buttons away, builds and wires the new ones, then places them. The same
 * buttons are held twice, as children for display and in a list for lookup and layout, and
 * setButtons() changes both together.
 */
#include "lumeno/dialogs/ButtonRow.h"

#include "lumeno/components/LabelButton.h"
#include "platform/events/MouseEvent.h"

namespace lumeno::dialogs {

using components::LabelButton;
using platform::events::Event;
using platform::events::MouseEvent;

ButtonRow::ButtonRow(double buttonWidth, ClickHandler onClick)
    : buttonWidth_(buttonWidth), onClick_(std::move(onClick)) {}

void ButtonRow::setButtons(const QStringList& labels) {
    removeAllChildren();
    buttons_.clear();
    for (const QString& label : labels) {
        auto button = std::make_shared<LabelButton>(label);
        button->setWidth(buttonWidth_);
        listenTo(button);
        addChild(button);
        buttons_.push_back(std::move(button));
    }
    arrange();
}

void ButtonRow::listenTo(const std::shared_ptr<LabelButton>& button) {
    // A click may replace the row; the button must outlive its own handler.
    button->addEventListener(MouseEvent::CLICK, [this, weak = std::weak_ptr<LabelButton>(button)](Event&) {
        // The lock keeps the button alive for the whole call; a strong pointer in the capture
        // would make the button own itself through its listener and never be freed.
        if (std::shared_ptr<LabelButton> clicked = weak.lock())
            onClick_(*clicked);
    });
}

std::shared_ptr<LabelButton> ButtonRow::button(const QString& label) const {
    for (const std::shared_ptr<LabelButton>& button : buttons_) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}

void ButtonRow::arrange() {
    double x = 0;
    for (const std::shared_ptr<LabelButton>& button : buttons_) {
        button->setX(x);
        // Uses each button's actual width: three of 90 stand at 0, 100 and 200, and widening the
        // first to 120 moves the others to 130 and 230.
        x += button->width() + GAP;
    }
}

} // namespace lumeno::dialogs
