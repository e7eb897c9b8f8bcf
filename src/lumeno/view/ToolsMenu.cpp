/*
 * Lays out a scrolling row of tool buttons and opens a dropdown for the tools without one; a
 * choice in either goes out as a TOOL_CHANGED event with the tool's id. Layout has two steps:
 * arrangeButtons() places the buttons and measures the row, then fitRow() sizes the background and
 * the scroll extent. A caption change needs both in that order, a new view size only the second.
 */
#include "lumeno/view/ToolsMenu.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/events/ListEvent.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/panels/DropdownPanel.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <any>

namespace lumeno::view {

using ::components::takeArtPart;
using ::events::ListEvent;
using lumeno::data::ToolTypes;
using lumeno::view::events::ToolsMenuEvent;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::ScrollPane;
using platform::display::TextField;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {

constexpr double DROPDOWN_X_OFFSET = 15;
constexpr double DROPDOWN_OVERLAP = 5;
constexpr double DROPDOWN_BOTTOM_MARGIN = 25;
constexpr double PANE_BELOW_BAR = 10;
constexpr double TUCKED_UNDER_EDGE = 5;
// Room between the boxes of two captions, beyond the boxes' own margins.
constexpr double CAPTION_GAP = 6;

} // namespace

ToolsMenu::ToolsMenu()
    : buttonRow_(std::make_shared<Container>()),
      pane_(std::make_shared<ScrollPane>(ScrollPane::Direction::Horizontal)),
      underlay_(std::make_shared<platform::display::Shape>()) {
    const std::shared_ptr<DisplayObject> art = assets::Assets::create("ToolsMenuAssets");
    bg_ = takeArtPart(art.get(), "bg");
    addChild(bg_);
    for (const ToolRow& tool : ToolTable::rows()) {
        if (!tool.inBar())
            continue;
        Part button = takeArtPart(art.get(), tool.icon);
        buttonRow_->addChild(button);
        // Positions as drawn, at the same index as in buttons_. arrangeButtons() starts from them
        // each time, so repeated calls do not add up.
        artX_.push_back(button->x());
        if (auto caption = assets::Assets::part<TextField>(*button, "caption"))
            caption->addEventListener(DisplayEvents::TEXT_RESIZE, [this](Event&) {
                arrangeButtons();
                fitRow();
            });
        buttons_.emplace_back(std::move(button), tool.id);
    }
    // The art's spacing is taken from the first two buttons: x 10 and 90 give 80.
    slot_ = artX_.size() > 1 ? artX_[1] - artX_[0] : 0;
    arrangeButtons();

    // The bar would lie over the photo below the menu; the row scrolls by dragging alone.
    pane_->setScrollBarShown(false);
    pane_->setContent(buttonRow_);
    addChild(pane_);

    buttonRow_->addEventListener(MouseEvent::CLICK, [this](Event& event) { onRowClick(event); });
    underlay_->addEventListener(MouseEvent::CLICK, [this](Event&) { showDropdown(false); });
    addEventListener(MouseEvent::MOUSE_DOWN, [](Event& event) { event.stopPropagation(); });
}

ToolsMenu::Part ToolsMenu::button(const std::string& toolId) const {
    for (const auto& [button, id] : buttons_) {
        if (id == toolId)
            return button;
    }
    return nullptr;
}

void ToolsMenu::onRowClick(Event& event) {
    // A click lands on a part of a button; the button is the part's ancestor in the row.
    for (auto* object = dynamic_cast<const DisplayObject*>(event.target());
         object && object != buttonRow_.get(); object = object->parent()) {
        for (const auto& [button, id] : buttons_) {
            if (button.get() == object) {
                raiseToolChanged(id);
                return;
            }
        }
    }
}

void ToolsMenu::raiseToolChanged(const std::string& toolId) {
    dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, toolId));
}

// Each resize puts the row back at its start. fitRow() comes last, as it refreshes the pane that
// was just sized.
void ToolsMenu::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    drawUnderlay();
    sizeDropdown();
    pane_->scrollToStart();
    pane_->setSize(viewWidth(), bg_->height() + PANE_BELOW_BAR);
    fitRow();
}

// The buttons stand where the art puts them, moved apart where a caption grown to stay
// readable is wider than the art's spacing leaves room for.
void ToolsMenu::arrangeButtons() {
    // A button gets half its extra width on either side, and later ones move by the full sum. With
    // a slot of 80 and captions 70, 94 and 70 wide, the extras are 0, 20 and 0, so the buttons
    // move by 0, 10 and 20.
    double shift = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        DisplayObject& button = *buttons_[i].first;
        const auto caption = assets::Assets::part(button, "caption");
        const double captionWidth = caption ? caption->bounds(&button).width() : 0;
        const double extra = std::max(0.0, captionWidth + CAPTION_GAP - slot_);
        button.setX(artX_[i] + shift + extra / 2);
        shift += extra;
    }
    // Measured without the extent fitRow() draws from it.
    buttonRow_->graphics().clear();
    // With the extent still drawn, each pass could add ROW_END_SPACE once more.
    rowWidth_ = buttonRow_->width() + ROW_END_SPACE;
}

void ToolsMenu::fitRow() {
    bg_->setWidth(std::max<double>(viewWidth(), buttonRow_->width()));
    // An invisible extent lets the row scroll a little past its last button.
    buttonRow_->graphics().clear();
    buttonRow_->graphics().beginFill(0x000000, 0);
    buttonRow_->graphics().drawRect(0, 0, rowWidth_, 1);
    buttonRow_->graphics().endFill();
    pane_->refresh();
}

// The edge allowance is not scaled: a bar 60 high at scale 1.5 gives 85.
double ToolsMenu::menuHeight() const {
    return bg_->height() * scaleY() - TUCKED_UNDER_EDGE;
}

double ToolsMenu::drawnHeight() const {
    return std::max(bg_->y() + bg_->height(), pane_->y() + pane_->height()) * scaleY();
}

// The fill is transparent but still catches clicks, which close the dropdown. It starts at the
// bar's lower edge, so the bar's buttons stay clickable meanwhile.
void ToolsMenu::drawUnderlay() {
    platform::display::Graphics& area = underlay_->graphics();
    area.clear();
    area.beginFill(0x000000, 0);
    area.drawRect(0, 0, viewWidth(), viewHeight());
    area.endFill();
    underlay_->setY(bg_->height());
}

// Does nothing without a dropdown. A view 600 high with a bar of 60 leaves it 515.
void ToolsMenu::sizeDropdown() {
    if (dropdown_)
        dropdown_->setSize(DROPDOWN_WIDTH, viewHeight() - bg_->height() - DROPDOWN_BOTTOM_MARGIN);
}

void ToolsMenu::showDropdown(bool open) {
    if (open == dropdownOpen())
        return;
    if (!open) {
        removeChild(underlay_);
        removeChild(dropdown_);
        dropdown_.reset();
        if (mainView_)
            mainView_->showBottomMenu(true);
        return;
    }
    // The underlay goes in before the dropdown, or it would lie on top and take its clicks.
    addChild(underlay_);
    dropdown_ = std::make_shared<panels::DropdownPanel>();
    // The dropdown hangs from this button, so the ADV_EFFECTS row must keep its icon in ToolTable;
    // without one, button() returns nullptr.
    dropdown_->setPosition(button(ToolTypes::ADV_EFFECTS)->x() + DROPDOWN_X_OFFSET,
                           bg_->height() - DROPDOWN_OVERLAP);
    dropdown_->addEventListener<ListEvent>(ListEvent::ITEM_CLICKED, [this](ListEvent& event) {
        // The pointer form of any_cast gives null for data of another type instead of throwing;
        // that, like an unknown label, raises nothing.
        const auto* label = std::any_cast<std::string>(&event.data);
        if (const ToolRow* tool = label ? ToolTable::findByLabel(*label) : nullptr)
            raiseToolChanged(tool->id);
    });
    addChild(dropdown_);
    // setSize() skips the dropdown while there is none, so a new one gets its size here, before
    // its transition starts.
    sizeDropdown();
    dropdown_->transitionIn();
    if (mainView_)
        mainView_->showBottomMenu(false);
}

} // namespace lumeno::view
