#include "lumeno/dialogs/ChannelsDialog.h"

#include "kit/assets/Assets.h"
#include "picture/tools/ColorChannels.h"
#include "platform/display/Clip.h"
#include "platform/events/MouseEvent.h"

#include <string>

namespace lumeno::dialogs {

using platform::display::Clip;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {
constexpr int OFF_FRAME = 1;
constexpr int ON_FRAME = 2;
} // namespace

ChannelsDialog::ChannelsDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)), grid_(assets::Assets::create("ColorChannelAssets")) {
    setSize(280, 300);
    setTitle(TITLE);
    if (!grid_)
        grid_ = std::make_shared<platform::display::Container>();
    grid_->setPosition(GRID_X, GRID_Y);
    addChild(grid_);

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
