/*
 * Lists the tools that are not in the bar, one row each, over a background that fits them. The
 * constructor stacks the rows, which fixes the content height; setSize() derives the background
 * from that height and the pane from the background. transitionIn() takes the position it finds as
 * the place to end at, so the panel has to be on stage, sized and positioned before it is called.
 */
#include "lumeno/panels/DropdownPanel.h"

#include "kit/assets/Assets.h"
#include "lumeno/renderers/SimpleRenderer.h"
#include "lumeno/view/ToolTable.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Tween.h"

#include <algorithm>

namespace lumeno::panels {

using platform::display::DisplayObject;
using platform::motion::Tween;
namespace easing = platform::motion::easing;

namespace {

constexpr double OPEN_MS = 350;
constexpr double CONTENT_DELAY_MS = 300;
constexpr double START_SCALE = 0.85;
constexpr double SHRINK = 0.15;
constexpr double BACKGROUND_BELOW_ROWS = 15;
constexpr double PANE_SIDES = 10;

std::shared_ptr<DisplayObject> makeBackground() {
    if (auto art = assets::Assets::create("DropdownPanelBGAssets"))
        return art;
    return std::make_shared<platform::display::Container>();
}

} // namespace

DropdownPanel::DropdownPanel()
    : bg_(makeBackground()), content_(std::make_shared<platform::display::Container>()),
      pane_(std::make_shared<platform::display::ScrollPane>(
          platform::display::ScrollPane::Direction::Vertical)) {
    // Named as the panels built from one piece of art name theirs.
    bg_->setName("bg");
    addChild(bg_);
    double rowY = 0;
    for (const view::ToolRow& tool : view::ToolTable::rows()) {
        if (tool.inBar())
            continue;
        auto row = std::make_shared<renderers::SimpleRenderer>(tool.label);
        row->setY(rowY);
        rowY += row->rowHeight();
        content_->addChild(row);
        rows_.push_back(std::move(row));
    }
    // The last row has no row below to be divided from. The tool table must list at least one tool
    // outside the bar, since back() needs an element.
    rows_.back()->setShowDivider(false);
    pane_->setPosition(PANE_X, PANE_Y);
    pane_->setContent(content_);
    addChild(pane_);
    addEventListener(platform::events::MouseEvent::MOUSE_DOWN,
                     [](platform::events::Event& event) { event.stopPropagation(); });
}

double DropdownPanel::contentHeight() const {
    return rows_.empty() ? 0 : rows_.back()->y() + rows_.back()->rowHeight();
}

void DropdownPanel::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    bg_->setWidth(viewWidth());
    // With rows 400 high in all, a view 600 high gets a background of 415 and, less PANE_Y, a pane
    // of 400, just the rows. A view 300 high gets 300 and 285, and the rest is reached by
    // scrolling.
    bg_->setHeight(std::min<double>(viewHeight(), contentHeight() + BACKGROUND_BELOW_ROWS));
    pane_->setSize(viewWidth() - PANE_SIDES, bg_->height() - PANE_Y);
}

void DropdownPanel::transitionIn() {
    platform::display::Stage* onStage = stage();
    // A second start while the panel is moving would take a halfway position as the place to end
    // at.
    if (transitionRunning_ || !onStage)
        return;
    platform::motion::FrameClock& clock = onStage->clock();
    auto self = shared_from_this();

    content_->setAlpha(0);
    auto fade = std::make_unique<Tween>(clock, content_, &DisplayObject::alpha, &DisplayObject::setAlpha,
                                        OPEN_MS, easing::backOut);
    // The panel finishes growing at 350 ms, while the rows begin to fade in at 300 ms and are done
    // at 650 ms.
    fade->setDelay(CONTENT_DELAY_MS);
    fade->start(1);
    clock.adopt(std::move(fade));

    // Growing from 85 % about the centre: start a little right and down of where it ends.
    const double x0 = x();
    const double y0 = y();
    // Half of the 15 % missing at the start goes on each side. A width of 210 gives 31.5, cut to
    // 31 and halved as an integer to 15. The size is read before setScale() so that it is the full
    // one.
    setPosition(x0 + static_cast<int>(width() * SHRINK) / 2, y0 + static_cast<int>(height() * SHRINK) / 2);
    setScale(START_SCALE);
    transitionRunning_ = true;
    auto animate = [&](double (DisplayObject::*getter)() const, void (DisplayObject::*setter)(double),
                       double end, std::function<void()> done = nullptr) {
        auto tween = std::make_unique<Tween>(clock, self, getter, setter, OPEN_MS, easing::backOut);
        tween->setOnComplete(std::move(done));
        tween->start(end);
        clock.adopt(std::move(tween));
    };
    animate(&DisplayObject::x, &DisplayObject::setX, x0);
    animate(&DisplayObject::y, &DisplayObject::setY, y0);
    // The three tweens run equally long, so the end of this one stands for the whole movement and
    // lets transitionIn() run again.
    animate(&DisplayObject::scaleX, &DisplayObject::setScale, 1, [this] { transitionRunning_ = false; });
}

} // namespace lumeno::panels
