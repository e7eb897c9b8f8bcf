#pragma once

#include "lumeno/view/AbstractView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/motion/FrameClock.h"
#include "platform/motion/Tween.h"
#include "raster/BitmapData.h"

#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::view {

class ImageView;
class SaveMenu;
class ToolsMenu;
class WelcomeView;

// The root view: stacks the welcome art, the image view and the two menus, hosts at most one
// tool, slides the menus out while a tool is open, and recomputes the view scale on every size.
class MainView : public AbstractView {
public:
    static constexpr int PADDING = 15;
    static constexpr int PANEL_WIDTH = 340;
    // The scale of menus, tools, dialogs and crop handles, shared by every view.
    static inline double viewScale = 1;

    explicit MainView(platform::motion::FrameClock& clock);
    ~MainView() override;

    void setSize(double width = 0, double height = 0) override;

    // Opens the tool with that id; none closes the tool and shows the menus. Does nothing while
    // the image view shows no photo. A tool that cannot get memory to be built raises
    // "outOfMemory" and "discard" instead.
    void showTool(const std::optional<std::string>& id);
    void closeTool();
    void showMenus(bool visible = true);
    void showTopMenu(bool open);
    void showBottomMenu(bool open);

    const std::shared_ptr<WelcomeView>& welcomeView() const { return welcomeView_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ToolsMenu>& toolsMenu() const { return toolsMenu_; }
    const std::shared_ptr<SaveMenu>& saveMenu() const { return saveMenu_; }
    const std::shared_ptr<AbstractView>& currentTool() const { return currentTool_; }
    // The id the hosted tool was opened with.
    const std::optional<std::string>& currentToolId() const { return currentToolId_; }
    bool menusVisible() const { return menusVisible_; }
    const std::optional<QPointF>& previousToolPoint() const { return previousToolPoint_; }
    const QRectF& toolDragRectangle() const { return toolDragRectangle_; }

    // Tests host small stand-in tools through this; it is asked before the real tools are.
    using ToolBuilder = std::function<std::shared_ptr<AbstractView>(const std::string& id)>;
    void setToolBuilderForTesting(ToolBuilder builder) { testToolBuilder_ = std::move(builder); }

private:
    struct HostedTool {
        std::shared_ptr<AbstractView> view;
        bool sidePanel = false;
    };

    HostedTool buildTool(const std::string& id);
    void giveUpBuilding(const raster::BitmapPtr& shown);
    void addTool();
    void listenToTool();
    void placeSidePanel(bool slideIn);
    // Returns where the dialog comes to rest, in this view's frame.
    QRectF placeDialog();
    void keepCropHandlesClearOf(const QRectF& dialog);
    void startToolDrag();
    void updateToolDragRectangle();
    // The position nearest to position at which the hosted dialog's move handle lies wholly
    // inside the window, so the handle can always be grabbed again.
    QPointF keepHandleInside(QPointF position) const;
    double hiddenToolsMenuY() const;
    double openSaveMenuY() const;
    void replaceToolAfterResize();
    double toolsMenuHeight() const;
    double saveMenuHeight() const;
    void slide(const std::shared_ptr<AbstractView>& tool, double toX);

    platform::motion::FrameClock& clock_;
    std::shared_ptr<WelcomeView> welcomeView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ToolsMenu> toolsMenu_;
    std::shared_ptr<SaveMenu> saveMenu_;
    std::shared_ptr<AbstractView> currentTool_;
    std::optional<std::string> currentToolId_;
    bool currentToolIsPanel_ = false;
    std::vector<platform::events::ListenerId> toolListeners_;
    std::optional<QPointF> previousToolPoint_;
    QRectF toolDragRectangle_;
    bool menusVisible_ = false;
    bool topMenuOpen_ = false;
    bool bottomMenuOpen_ = false;
    ToolBuilder testToolBuilder_;
    std::unique_ptr<platform::motion::Tween> toolsMenuTween_;
    std::unique_ptr<platform::motion::Tween> saveMenuTween_;
    // The hosted tool's slide onto the screen.
    std::unique_ptr<platform::motion::Tween> toolSlide_;
};

} // namespace lumeno::view
