#include "lumeno/view/MainView.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/events/DragEvent.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/ToolsMenu.h"
#include "lumeno/view/WelcomeView.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <new>

namespace lumeno::view {

using ::dialogs::DialogManager;
using lumeno::events::DragEvent;
using lumeno::events::ToolDialogEvent;
using platform::display::DisplayObject;
using platform::motion::Tween;
namespace easing = platform::motion::easing;

namespace {
constexpr double MENU_SLIDE_MS = 600;
constexpr double TOOL_SLIDE_MS = 500;
constexpr double WELCOME_FADE_MS = 1000;
// The bottom bar's art, drawn at a fractional scale, fades out over its last pixel or two; this
// much of it hangs below the window, so the window's last row is the bar's colour.
constexpr double SAVE_MENU_OVERHANG = 2;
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
    DialogManager::init(*this);
    addChildAt(imageView_, 1);

    toolsMenuTween_ = std::make_unique<Tween>(clock_, toolsMenu_, &DisplayObject::y, &DisplayObject::setY,
                                              MENU_SLIDE_MS, easing::quadraticOut);
    saveMenuTween_ = std::make_unique<Tween>(clock_, saveMenu_, &DisplayObject::y, &DisplayObject::setY,
                                             MENU_SLIDE_MS, easing::quadraticOut);
}

MainView::~MainView() {
    toolsMenu_->setMainView(nullptr);
    DialogManager::release(*this);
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

    DialogManager::setSize(viewWidth(), viewHeight());
    DialogManager::setScale(viewScale);

    welcomeView_->setScale(viewScale);
    welcomeView_->setX(width / 2 - welcomeView_->width() / 2);
    welcomeView_->setY(height / 2 - welcomeView_->height() / 2 - 15);

    // Each menu by its own state: the dropdown keeps the bottom menu away while the top one
    // stays.
    toolsMenu_->setY(topMenuOpen_ ? -6 : hiddenToolsMenuY());
    saveMenu_->setY(bottomMenuOpen_ ? openSaveMenuY() : height);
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
    HostedTool tool;
    const raster::BitmapPtr shown = imageView_->bitmapData();
    try {
        tool = buildTool(*id);
    } catch (const std::bad_alloc&) {
        giveUpBuilding(shown);
        return;
    }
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
        keepCropHandlesClearOf(placeDialog());
    showMenus(false);
}

MainView::HostedTool MainView::buildTool(const std::string& id) {
    const ToolRow* row = ToolTable::find(id);
    const bool sidePanel = row && row->host == ToolRow::Host::SidePanel;
    if (testToolBuilder_) {
        if (std::shared_ptr<AbstractView> tool = testToolBuilder_(id))
            return {tool, sidePanel};
    }
    if (!row || !row->build)
        return {};
    return {row->build(clock_, imageView_), sidePanel};
}

// Topmost, but under a modal dialog's overlay when one is shown.
void MainView::addTool() {
    const std::shared_ptr<platform::display::Shape>& overlay = DialogManager::overlay();
    if (overlay && overlay->parent() == this)
        addChildAt(currentTool_, getChildIndex(*overlay));
    else
        addChild(currentTool_);
}

// A tool that cannot get memory for its working copy or its pictures never shows. Building it
// may already have put its copy on display.
void MainView::giveUpBuilding(const raster::BitmapPtr& shown) {
    imageView_->bitmap()->setBitmapData(shown);
    imageView_->setMode(ImageView::NORMAL_MODE);
    dispatchEvent(ToolDialogEvent(ToolDialogEvent::OUT_OF_MEMORY));
    dispatchEvent(ToolDialogEvent(ToolDialogEvent::DISCARD));
}

void MainView::listenToTool() {
    AbstractView& tool = *currentTool_;
    toolListeners_.push_back(
        tool.addEventListener<ToolDialogEvent>(ToolDialogEvent::APPLY, [this](ToolDialogEvent& event) {
            closeTool();
            dispatchEvent(event);
        }));
    for (const char* type :
         {ToolDialogEvent::DISCARD, ToolDialogEvent::OUT_OF_MEMORY, ToolDialogEvent::HELD_MEMORY})
        toolListeners_.push_back(tool.addEventListener<ToolDialogEvent>(
            type, [this](ToolDialogEvent& event) { dispatchEvent(event); }));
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
    // A dialog still sliding in was never left anywhere: the place it passed through may be off
    // screen, and the next dialog would open there.
    const bool resting = !toolSlide_ || !toolSlide_->isRunning();
    if (!currentToolIsPanel_ && resting && currentTool_->x() != PADDING)
        previousToolPoint_ = QPointF(currentTool_->x(), currentTool_->y());
    toolSlide_.reset();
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

// A dialog taller than the window is pushed up only as far as the window's top edge, which
// keeps its title and move handle on screen, so that it can be dragged to show the rest.
QRectF MainView::placeDialog() {
    AbstractView& tool = *currentTool_;
    if (previousToolPoint_) {
        tool.setPosition(previousToolPoint_->x(), previousToolPoint_->y());
        if (tool.x() + tool.width() > viewWidth())
            tool.setX(viewWidth() - tool.width());
        if (tool.y() + tool.height() > viewHeight())
            tool.setY(std::max(viewHeight() - tool.height(), std::min(tool.y(), 0.0)));
        // The point was left in another window size.
        const QPointF kept = keepHandleInside(tool.position());
        tool.setPosition(kept.x(), kept.y());
        return {tool.x(), tool.y(), tool.width(), tool.height()};
    }
    tool.setPosition(-tool.width() - 100, std::max(viewHeight() - tool.height() - PADDING, 0.0));
    slide(currentTool_, PADDING);
    return {PADDING, tool.y(), tool.width(), tool.height()};
}

// The crop window starts inset from the photo; where its dialog would hide a handle, the inset
// grows on that side so every handle can be grabbed.
void MainView::keepCropHandlesClearOf(const QRectF& dialog) {
    if (imageView_->mode() != ImageView::CROP_MODE)
        return;
    const CropLayer& crop = *imageView_->cropLayer();
    const QPointF topLeft = crop.globalToLocal(localToGlobal(dialog.topLeft()));
    const QPointF bottomRight = crop.globalToLocal(localToGlobal(dialog.bottomRight()));
    imageView_->cropLayer()->keepHandlesClearOf(QRectF(topLeft, bottomRight));
}

void MainView::slide(const std::shared_ptr<AbstractView>& tool, double toX) {
    toolSlide_ = std::make_unique<Tween>(clock_, tool, &DisplayObject::x, &DisplayObject::setX, TOOL_SLIDE_MS,
                                         easing::quadraticOut);
    toolSlide_->start(toX);
}

void MainView::updateToolDragRectangle() {
    const double p = PADDING;
    const double w = currentTool_->width();
    const double h = currentTool_->height();
    const QRectF wide =
        QRectF(-w + 75, -p, viewWidth() - w + 2 * p + 500, viewHeight() - h + 2 * p).normalized();
    // The wide rectangle lets the dialog go mostly off screen; its corners are pulled in as far
    // as the move handle needs.
    const QPointF topLeft = keepHandleInside(wide.topLeft());
    const QPointF bottomRight = keepHandleInside(wide.bottomRight());
    toolDragRectangle_ = QRectF(topLeft, bottomRight);
}

QPointF MainView::keepHandleInside(QPointF position) const {
    const std::optional<QRectF> handle = currentTool_ ? currentTool_->dragHandle() : std::nullopt;
    if (!handle)
        return position;
    const double sx = currentTool_->scaleX();
    const double sy = currentTool_->scaleY();
    const QRectF scaled(handle->x() * sx, handle->y() * sy, handle->width() * sx, handle->height() * sy);
    // A window smaller than the handle keeps the handle's top left corner in it.
    const double lowX = -scaled.left();
    const double lowY = -scaled.top();
    const double highX = std::max(lowX, viewWidth() - scaled.right());
    const double highY = std::max(lowY, viewHeight() - scaled.bottom());
    return {std::clamp(position.x(), lowX, highX), std::clamp(position.y(), lowY, highY)};
}

void MainView::startToolDrag() {
    if (!currentTool_ || currentToolIsPanel_)
        return;
    updateToolDragRectangle();
    currentTool_->startDrag(false, toolDragRectangle_);
}

void MainView::replaceToolAfterResize() {
    // A tool still sliding in takes at once the place the new window gives it: the slide's end
    // was worked out for the old window.
    const bool sliding = toolSlide_ && toolSlide_->isRunning();
    const double aimedX = sliding ? toolSlide_->endValue().value_or(currentTool_->x()) : currentTool_->x();
    toolSlide_.reset();
    if (currentToolIsPanel_) {
        placeSidePanel(false);
        return;
    }
    AbstractView& tool = *currentTool_;
    updateToolDragRectangle();
    tool.stopDrag();
    const QRectF& r = toolDragRectangle_;
    const QPointF kept =
        keepHandleInside({std::max<double>(-PADDING, std::min(r.x() + r.width(), aimedX)),
                          std::max(-PADDING + toolsMenuHeight(), std::min(r.y() + r.height(), tool.y()))});
    tool.setPosition(kept.x(), kept.y());
}

void MainView::showMenus(bool visible) {
    menusVisible_ = visible;
    showTopMenu(visible);
    showBottomMenu(visible);
}

void MainView::showTopMenu(bool open) {
    topMenuOpen_ = open;
    toolsMenuTween_->start(open ? -5 : hiddenToolsMenuY());
}

void MainView::showBottomMenu(bool open) {
    bottomMenuOpen_ = open;
    saveMenuTween_->start(open ? openSaveMenuY() : viewHeight());
    saveMenu_->setVisible(true);
}

// Wholly above the window: no strip of the bar shows over the photo or takes its taps.
double MainView::hiddenToolsMenuY() const {
    return -toolsMenu_->drawnHeight();
}

double MainView::openSaveMenuY() const {
    return viewHeight() - saveMenuHeight() + SAVE_MENU_OVERHANG;
}

double MainView::toolsMenuHeight() const {
    return toolsMenu_->menuHeight();
}

double MainView::saveMenuHeight() const {
    return saveMenu_->menuHeight();
}

} // namespace lumeno::view
