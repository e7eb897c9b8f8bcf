/*
 * Turns checks in a list of effect rows into changes of the working copy. A row's change event is
 * caught on the pane by onChanged(), which passes it to the effect stack, adds it to the taps that
 * recipeStep() hands out and reports the bytes the stack now holds. A click on one of the panel's
 * buttons ends this: changes that come later are ignored.
 */
#include "lumeno/panels/EffectsPanel.h"

#include "kit/events/ChangeEvent.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "platform/display/ScrollPane.h"
#include "platform/events/MouseEvent.h"

#include <QString>
#include <string>

namespace lumeno::panels {

using lumeno::events::ToolDialogEvent;
using platform::display::ScrollPane;
using platform::events::MouseEvent;
using renderers::CheckboxRenderer;

namespace {

constexpr double WHEEL_NOTCH = 120;

} // namespace

EffectsPanel::EffectsPanel(platform::motion::FrameClock& clock,
                           std::shared_ptr<platform::display::BitmapView> display)
    : BasePanel(std::move(display)), effects_(sourceData(), workingData()),
      content_(std::make_shared<platform::display::Container>()),
      pane_(std::make_shared<ScrollPane>(ScrollPane::Direction::Vertical)) {
    addRows(clock);
    pane_->setPosition(0, PANE_Y);
    pane_->setContent(content_);
    addChild(pane_);
    pane_->addEventListener<ChangeEvent>(ChangeEvent::CHANGED,
                                         [this](ChangeEvent& event) { onChanged(event); });
    pane_->addEventListener<MouseEvent>(MouseEvent::MOUSE_WHEEL,
                                        [this](MouseEvent& event) { scrollByWheel(event); });
}

// Every thumbnail starts from one small copy of the photo, so sixteen previews cost little.
void EffectsPanel::addRows(platform::motion::FrameClock& clock) {
    const raster::BitmapPtr base = tools::Effects::baseThumbnail(*sourceData());
    double rowHeight = 0;
    for (std::string_view label : tools::Effects::LABELS) {
        auto row = std::make_shared<CheckboxRenderer>(clock);
        // The first row's height serves for all of them. The row is not yet in rows_, so the size
        // is its index: with rows 40 high the third one goes to 80.
        if (rows_.empty())
            rowHeight = row->rowHeight();
        row->setY(rowHeight * static_cast<double>(rows_.size()));
        row->setLabel(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
        row->setPicture(tools::Effects::thumbnail(*base, label));
        content_->addChild(row);
        rows_.push_back(std::move(row));
    }
}

void EffectsPanel::setSize(double width, double height) {
    BasePanel::setSize(width, height);
    // The base must have placed the button row first. The space taken off also has to cover
    // PANE_Y: with the buttons at 500 the pane is 440 high, runs from 48 to 488 and ends 12 above
    // them.
    pane_->setSize(viewWidth(), buttonContainer()->y() - PANE_ABOVE_BUTTONS);
}

void EffectsPanel::onButtonClicked(components::LabelButton& button) {
    // Set before the base handles the click, so a change arriving during that call is already
    // ignored.
    finished_ = true;
    BasePanel::onButtonClicked(button);
}

std::optional<recipe::Step> EffectsPanel::recipeStep() const {
    return taps_;
}

std::shared_ptr<CheckboxRenderer> EffectsPanel::row(std::string_view label) const {
    for (const std::shared_ptr<CheckboxRenderer>& row : rows_)
        if (row->label().toStdString() == label)
            return row;
    return nullptr;
}

void EffectsPanel::onChanged(ChangeEvent& event) {
    const auto* row = dynamic_cast<const CheckboxRenderer*>(event.target());
    // Gives null when the value is not a bool, and such an event is passed over like one whose
    // target is not a row.
    const bool* checked = std::any_cast<bool>(&event.newValue);
    if (finished_ || !row || !checked)
        return;
    const std::string label = row->label().toStdString();
    if (!tools::Effects::isLabel(label))
        return;
    // The tap is recorded after setEffect() returns, so one that throws leaves no trace in the
    // recipe. Unchecks are recorded too, in the order they were made.
    runGuarded([&] {
        effects_.setEffect(label, *checked);
        taps_.toggles.push_back({label, *checked});
    });
    ToolDialogEvent held(ToolDialogEvent::HELD_MEMORY);
    held.heldBytes = effects_.stackBytes();
    dispatchEvent(held);
}

// A wheel over the list scrolls it by a row per notch and leaves the photo's zoom alone.
void EffectsPanel::scrollByWheel(MouseEvent& event) {
    event.stopPropagation();
    if (rows_.empty())
        return;
    // With rows 40 high, a delta of 120 moves the list 40 back towards its top, and a delta of -60
    // moves it 20 further down.
    const double step = rows_.front()->rowHeight() * event.delta() / WHEEL_NOTCH;
    QPointF position = pane_->scrollPosition();
    position.setY(position.y() - step);
    pane_->setScrollPosition(position);
}

} // namespace lumeno::panels
