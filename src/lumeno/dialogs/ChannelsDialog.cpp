#include "lumeno/dialogs/ChannelsDialog.h"

#include "kit/assets/Assets.h"
#include "picture/tools/ColorChannels.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lumeno::dialogs {

using platform::display::Clip;
using platform::display::DisplayObject;
using platform::display::TextField;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {
constexpr int OFF_FRAME = 1;
constexpr int ON_FRAME = 2;
constexpr double WIDTH = 280;
constexpr double HEIGHT = 300;
// The art's source columns: the first one's centre, the distance between them, and the left
// edge of the first toggle, left of which lie the output rows' names and marks.
constexpr double FIRST_COLUMN_CENTRE = 86;
constexpr double COLUMN_SPACING = 44;
constexpr double COLUMNS_LEFT = 70;
constexpr int COLUMN_COUNT = 4;
// A part wider than this spans every column, as the lines between the rows do.
constexpr double SPANNING_WIDTH = 3 * COLUMN_SPACING;
constexpr double HEAD_GAP = 8;
const char* const COLUMN_HEADS[] = {"redColumn", "greenColumn", "blueColumn", "alphaColumn"};
const char* const ROW_NAMES[] = {"redRow", "greenRow", "blueRow"};

bool isRowName(const DisplayObject& part) {
    return std::find(std::begin(ROW_NAMES), std::end(ROW_NAMES), part.name()) != std::end(ROW_NAMES);
}

double inkHeight(const TextField& field) {
    return field.textHeight() + 2 * TextField::GUTTER;
}

} // namespace

ChannelsDialog::ChannelsDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)), grid_(assets::Assets::create("ColorChannelAssets")) {
    setSize(WIDTH, HEIGHT);
    setTitle(TITLE);
    if (!grid_)
        grid_ = std::make_shared<platform::display::Container>();
    grid_->setPosition(GRID_X, GRID_Y);
    addChild(grid_);
    if (auto* parts = dynamic_cast<platform::display::Container*>(grid_.get())) {
        for (const std::shared_ptr<DisplayObject>& part : parts->children()) {
            artPlaces_.push_back({part.get(), part->position(), part->width(), part->height()});
            if (dynamic_cast<TextField*>(part.get()))
                part->addEventListener(platform::events::DisplayEvents::TEXT_RESIZE,
                                       [this](Event&) { fitGrid(); });
        }
    }

    toggles_[0] = toggles_[5] = toggles_[10] = true;
    for (int index = 0; index < TOGGLE_COUNT; ++index) {
        std::shared_ptr<Clip> clip = assets::Assets::part<Clip>(*grid_, "toggle" + std::to_string(index));
        toggleClips_[index] = clip ? std::move(clip) : std::make_shared<Clip>();
        // The toggle takes the click, whichever of its drawings is under the pointer.
        toggleClips_[index]->setChildrenTakeInput(false);
        toggleClips_[index]->addEventListener(MouseEvent::CLICK, [this, index](Event&) { flip(index); });
        showToggle(index);
    }
    applyChanges();
}

// Text kept readable in a small window is larger than the art's: the source columns move right
// of the rows' names and apart until their heads have room, the heads and the rows below them
// move down until the heads clear the heading above, and the dialog grows by as much.
void ChannelsDialog::fitGrid() {
    double widestHead = 0;
    for (const char* name : COLUMN_HEADS)
        if (auto head = assets::Assets::part<TextField>(*grid_, name))
            widestHead = std::max(widestHead, head->textWidth());
    const double spread = std::max(0.0, widestHead + HEAD_GAP - COLUMN_SPACING);
    double rowNamesRight = 0;
    for (const char* name : ROW_NAMES)
        if (auto row = assets::Assets::part<TextField>(*grid_, name))
            rowNamesRight = std::max(rowNamesRight, row->x() + TextField::GUTTER + row->textWidth());
    const double shift = std::max(0.0, rowNamesRight + HEAD_GAP - COLUMNS_LEFT);
    const auto source = assets::Assets::part<TextField>(*grid_, "sourceLabel");
    const auto firstHead = assets::Assets::part<TextField>(*grid_, COLUMN_HEADS[0]);
    const double headsTop = firstHead ? firstHead->y() : 0;
    double drop = 0;
    if (source && firstHead)
        drop = std::max(0.0, source->y() + inkHeight(*source) - (headsTop + TextField::GUTTER));
    for (const ArtPlace& place : artPlaces_) {
        DisplayObject& part = *place.object;
        double x = place.position.x();
        const double centre = x + place.width / 2;
        if (&part == source.get()) {
            x += shift + spread * (COLUMN_COUNT - 1) / 2;
        } else if (place.width > SPANNING_WIDTH) {
            part.setWidth(place.width + shift + spread * (COLUMN_COUNT - 1));
        } else if (centre >= COLUMNS_LEFT) {
            const double column = std::clamp(std::round((centre - FIRST_COLUMN_CENTRE) / COLUMN_SPACING), 0.0,
                                             double(COLUMN_COUNT - 1));
            x += shift + column * spread;
        }
        double y = place.position.y() + (place.position.y() >= headsTop ? drop : 0);
        // A row's name keeps its middle beside the row's mark and toggles.
        if (isRowName(part))
            y -= (part.height() - place.height) / 2;
        part.setPosition(x, y);
    }
    setSize(WIDTH + shift + spread * (COLUMN_COUNT - 1), HEIGHT + drop);
}

void ChannelsDialog::flip(int index) {
    toggles_[index] = !toggles_[index];
    showToggle(index);
    runGuarded([this] { applyChanges(); });
}

void ChannelsDialog::showToggle(int index) {
    toggleClips_[index]->gotoAndStop(toggles_[index] ? ON_FRAME : OFF_FRAME);
}

void ChannelsDialog::applyChanges(bool) {
    const std::array<int, 3> masks = tools::ColorChannels::masksOf(toggles_);
    tools::ColorChannels::apply(*workingData(), *sourceData(), masks[0], masks[1], masks[2]);
}

std::optional<recipe::Step> ChannelsDialog::recipeStep() const {
    return recipe::ChannelsStep{toggles_};
}

} // namespace lumeno::dialogs
