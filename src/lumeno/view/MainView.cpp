#include "lumeno/view/MainView.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/ChannelsDialog.h"
#include "lumeno/dialogs/ColorDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/dialogs/SepiaDialog.h"
#include "lumeno/dialogs/SharpnessDialog.h"
#include "lumeno/dialogs/VignetteDialog.h"
#include "lumeno/dialogs/VintageDialog.h"
#include "lumeno/events/DragEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/WelcomeView.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace lumeno::view {

using lumeno::events::DragEvent;
using lumeno::events::ToolDialogEvent;
using platform::display::DisplayObject;
using platform::motion::Tween;
namespace easing = platform::motion::easing;

namespace {
constexpr double MENU_SLIDE_MS = 600;
constexpr double TOOL_SLIDE_MS = 500;
constexpr double WELCOME_FADE_MS = 1000;
} // namespace

MainView::MainView(platform::motion::FrameClock& clock)
    : clock_(clock), welcomeView_(std::make_shared<WelcomeView>()), imageView_(std::make_shared<ImageView>()),
      toolsMenu_(std::make_shared<ToolsMenu>()), saveMenu_(std::make_shared<SaveMenu>()) {
    welcomeView_->setAlpha(0);
    addChild(welcomeView_);
    auto fade = std::make_unique<Tween>(clock_, welcomeView_, &DisplayObject::alpha, &DisplayObject::setAlpha,
                                        WELCOME_FADE_MS, easing::quadraticOut);
    fade->start(1);
    clock_.adopt(std::move(fade));

    addChild(toolsMenu_);
    toolsMenu_->setMainView(this);
    saveMenu_->setVisible(false);
    addChild(saveMenu_);
    ::dialogs::DialogManager::init(*this);
    addChildAt(imageView_, 1);

    toolsMenuTween_ = std::make_unique<Tween>(clock_, toolsMenu_, &DisplayObject::y, &DisplayObject::setY,
                                              MENU_SLIDE_MS, easing::quadraticOut);
    saveMenuTween_ = std::make_unique<Tween>(clock_, saveMenu_, &DisplayObject::y, &DisplayObject::setY,
                                             MENU_SLIDE_MS, easing::quadraticOut);
}

MainView::~MainView() {
    toolsMenu_->setMainView(nullptr);
}

void MainView::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    if (currentTool_)
        replaceToolAfterResize();
    imageView_->setSize(width, height);

    const platform::display::Stage* onStage = stage();
    const double dpi = onStage ? onStage->dotsPerInch() : 160;
    const double larger =
        onStage ? std::max(onStage->stageWidth(), onStage->stageHeight()) : std::max(width, height);
    viewScale = (dpi / 160 + larger / 1024) / 2;
    if (larger <= 480)
        viewScale += 0.15;

    for (AbstractView* menu :
         {static_cast<AbstractView*>(toolsMenu_.get()), static_cast<AbstractView*>(saveMenu_.get())}) {
        menu->setScale(viewScale);
        menu->setSize(width / viewScale + 10, height / viewScale);
    }

    ::dialogs::DialogManager::setSize(viewWidth(), viewHeight());
    ::dialogs::DialogManager::setScale(viewScale);

    welcomeView_->setScale(viewScale);
    welcomeView_->setX(width / 2 - welcomeView_->width() / 2);
    welcomeView_->setY(height / 2 - welcomeView_->height() / 2 - 15);

    if (menusVisible_) {
        toolsMenu_->setY(-6);
        saveMenu_->setY(height - saveMenuHeight());
    } else {
        toolsMenu_->setY(-toolsMenuHeight());
        saveMenu_->setY(height);
    }
    // A slide still running would carry a menu to where the old size wanted it, leaving it cut
    // off by the new window edge; it goes on towards the same side of the new size instead.
    if (toolsMenuTween_->isRunning())
        showTopMenu(topMenuOpen_);
    if (saveMenuTween_->isRunning())
        showBottomMenu(bottomMenuOpen_);
}

void MainView::showTool(const std::optional<std::string>& id) {
    if (!imageView_->bitmapData())
        return;
    closeTool();
    toolsMenu_->showDropdown(false);
    if (!id) {
        showMenus(true);
        return;
    }
    HostedTool tool = buildTool(*id);
    if (!tool.view) {
        // Nothing to host: the menus must not stay hidden over an empty workspace.
        showMenus(true);
        return;
    }
    currentTool_ = tool.view;
    currentToolId_ = id;
    currentToolIsPanel_ = tool.sidePanel;
    listenToTool();
    addTool();
    currentTool_->setScale(viewScale);
    if (currentToolIsPanel_)
        placeSidePanel(true);
    else
        placeDialog();
    showMenus(false);
}

// Every tool of the table of ids is built here; an id without a tool yet builds nothing.
MainView::HostedTool MainView::buildTool(const std::string& id) {
    const bool sidePanel = id == data::ToolTypes::EFFECTS;
    if (testToolBuilder_) {
        if (std::shared_ptr<AbstractView> tool = testToolBuilder_(id))
            return {tool, sidePanel};
    }
    using data::ToolTypes;
    const std::shared_ptr<platform::display::BitmapView> display = imageView_->bitmap();
    if (id == ToolTypes::EFFECTS)
        return {std::make_shared<panels::EffectsPanel>(clock_, display), true};
    if (id == ToolTypes::BRIGHTNESS)
        return {std::make_shared<lumeno::dialogs::BrightnessDialog>(clock_, display), false};
    if (id == ToolTypes::COLOR)
        return {std::make_shared<lumeno::dialogs::ColorDialog>(clock_, display), false};
    if (id == ToolTypes::SHARPNESS_BLUR)
        return {std::make_shared<lumeno::dialogs::SharpnessDialog>(clock_, display), false};
    if (id == ToolTypes::CHANNELS)
        return {std::make_shared<lumeno::dialogs::ChannelsDialog>(clock_, display), false};
    if (id == ToolTypes::RED_EYE)
        return {std::make_shared<lumeno::dialogs::RedEyeToolDialog>(clock_, imageView_), false};
    if (id == ToolTypes::BLEMISH)
        return {std::make_shared<lumeno::dialogs::BlemishToolDialog>(clock_, imageView_), false};
    if (id == ToolTypes::ADV_SEPIA)
        return {std::make_shared<lumeno::dialogs::SepiaDialog>(clock_, display), false};
    if (id == ToolTypes::ADV_VIGNETTE)
        return {std::make_shared<lumeno::dialogs::VignetteDialog>(clock_, display), false};
    if (id == ToolTypes::VINTAGE)
        return {std::make_shared<lumeno::dialogs::VintageDialog>(clock_, display), false};
    if (id == ToolTypes::CROP)
        return {std::make_shared<lumeno::dialogs::CropToolDialog>(clock_, imageView_), false};
    if (id == ToolTypes::ROTATE)
        return {std::make_shared<lumeno::dialogs::RotationDialog>(clock_, imageView_->mainImage()), false};
    return {};
}

// Topmost, but under a modal dialog's overlay when one is shown.
void MainView::addTool() {
    const std::shared_ptr<platform::display::Shape>& overlay = ::dialogs::DialogManager::overlay();
    if (overlay && overlay->parent() == this)
        addChildAt(currentTool_, getChildIndex(*overlay));
    else
        addChild(currentTool_);
}

void MainView::listenToTool() {
    AbstractView& tool = *currentTool_;
    toolListeners_.push_back(
        tool.addEventListener<ToolDialogEvent>(ToolDialogEvent::APPLY, [this](ToolDialogEvent& event) {
            closeTool();
            dispatchEvent(event);
        }));
    toolListeners_.push_back(tool.addEventListener<ToolDialogEvent>(
        ToolDialogEvent::DISCARD, [this](ToolDialogEvent& event) { dispatchEvent(event); }));
    toolListeners_.push_back(
        tool.addEventListener<DragEvent>(DragEvent::START_DRAG, [this](DragEvent&) { startToolDrag(); }));
    toolListeners_.push_back(tool.addEventListener<DragEvent>(DragEvent::STOP_DRAG, [this](DragEvent&) {
        if (currentTool_)
            currentTool_->stopDrag();
    }));
}

void MainView::closeTool() {
    if (!currentTool_)
        return;
    if (!currentToolIsPanel_ && currentTool_->x() != PADDING)
        previousToolPoint_ = QPointF(currentTool_->x(), currentTool_->y());
    for (platform::events::ListenerId id : toolListeners_)
        currentTool_->removeEventListener(id);
    toolListeners_.clear();
    currentTool_->stopDrag();
    removeChild(currentTool_);
    currentTool_.reset();
    currentToolId_.reset();
}

void MainView::placeSidePanel(bool slideIn) {
    currentTool_->setSize(PANEL_WIDTH, viewHeight() / viewScale);
    currentTool_->setY(0);
    if (slideIn) {
        currentTool_->setX(viewWidth());
        slide(currentTool_, viewWidth() - PANEL_WIDTH * viewScale);
    } else {
        currentTool_->setX(viewWidth() - currentTool_->width());
    }
}

void MainView::placeDialog() {
    AbstractView& tool = *currentTool_;
    if (previousToolPoint_) {
        tool.setPosition(previousToolPoint_->x(), previousToolPoint_->y());
        if (tool.x() + tool.width() > viewWidth())
            tool.setX(viewWidth() - tool.width());
        if (tool.y() + tool.height() > viewHeight())
            tool.setY(viewHeight() - tool.height());
        return;
    }
    tool.setPosition(-tool.width() - 100, viewHeight() - tool.height() - PADDING);
    slide(currentTool_, PADDING);
}

void MainView::slide(const std::shared_ptr<AbstractView>& tool, double toX) {
    auto tween = std::make_unique<Tween>(clock_, tool, &DisplayObject::x, &DisplayObject::setX, TOOL_SLIDE_MS,
                                         easing::quadraticOut);
    tween->start(toX);
    clock_.adopt(std::move(tween));
}

void MainView::updateToolDragRectangle() {
    const double p = PADDING;
    const double w = currentTool_->width();
    const double h = currentTool_->height();
    toolDragRectangle_ = QRectF(-w + 75, -p, viewWidth() - w + 2 * p + 500, viewHeight() - h + 2 * p);
}

void MainView::startToolDrag() {
    if (!currentTool_ || currentToolIsPanel_)
        return;
    updateToolDragRectangle();
    currentTool_->startDrag(false, toolDragRectangle_);
}

void MainView::replaceToolAfterResize() {
    if (currentToolIsPanel_) {
        placeSidePanel(false);
        return;
    }
    AbstractView& tool = *currentTool_;
    updateToolDragRectangle();
    tool.stopDrag();
    const QRectF& r = toolDragRectangle_;
    tool.setX(std::max<double>(-PADDING, std::min(r.x() + r.width(), tool.x())));
    tool.setY(std::max(-PADDING + toolsMenuHeight(), std::min(r.y() + r.height(), tool.y())));
}

void MainView::showMenus(bool visible) {
    menusVisible_ = visible;
    showTopMenu(visible);
    showBottomMenu(visible);
}

void MainView::showTopMenu(bool open) {
    topMenuOpen_ = open;
    toolsMenuTween_->start(open ? -5 : -toolsMenuHeight() + 2);
}

void MainView::showBottomMenu(bool open) {
    bottomMenuOpen_ = open;
    saveMenuTween_->start(open ? viewHeight() - saveMenuHeight() + 2 : viewHeight());
    saveMenu_->setVisible(true);
}

double MainView::toolsMenuHeight() const {
    return toolsMenu_->menuHeight();
}

double MainView::saveMenuHeight() const {
    return saveMenu_->menuHeight();
}

} // namespace lumeno::view
