#pragma once

#include "kit/components/Image.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/ClickAnimation.h"
#include "lumeno/components/SetEnabled.h"
#include "lumeno/components/Slider.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/view/CompareLabel.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/ImageViewMediator.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/SaveMenu.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Clip.h"
#include "support/AppHarness.h"
#include "support/ClassName.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace flows {

// What must hold after every event, whatever came before: the history index lies inside the
// history, the picture on screen is the current one or the open tool's working copy (or, while
// the user holds a press or the compare key, the picture compared with them: the open tool's
// source, else the photo as opened, under the label that names it), at most one
// tool is open (the one the model names, with the image view in its mode), a tool dialog that
// has come to rest keeps its move handle in reach, undo and redo can be pressed exactly when the
// history has a step that way, the menus come back once nothing is open, click rings go, and
// nothing follows the pointer once it is released.
// check() names the first rule broken, or nothing.
class MonkeyRules {
public:
    // A tool dialog slides in this long after it opens, its handle on its way onto the screen.
    static constexpr double SLIDE_IN_MS = 500 + 2 * platform::motion::FrameClock::TICK_INTERVAL;

    explicit MonkeyRules(AppHarness& h) : h_(h) {}

    // Whether the monkey holds the compare key down after the event.
    void noteCompareKeyHeld(bool held) { compareKeyHeld_ = held; }

    std::optional<std::string> check() {
        followTools();
        for (auto rule : {&MonkeyRules::historyIndexInside, &MonkeyRules::showsCurrentPicture,
                          &MonkeyRules::comparesOnlyWhileHeld, &MonkeyRules::atMostOneTool,
                          &MonkeyRules::modelNamesTheHostedTool, &MonkeyRules::imageViewModeIsTheTools,
                          &MonkeyRules::moveHandleInReach, &MonkeyRules::undoRedoMatchHistory,
                          &MonkeyRules::menusComeBack, &MonkeyRules::clickRingsGoAway,
                          &MonkeyRules::releaseEndsEveryDrag}) {
            if (std::optional<std::string> broken = (this->*rule)())
                return broken;
        }
        return std::nullopt;
    }

private:
    using DisplayObject = platform::display::DisplayObject;
    using DialogManager = ::dialogs::DialogManager;

    lumeno::model::MainModel& model() { return h_.model(); }
    lumeno::view::MainView& mainView() { return h_.mainView(); }

    static std::string className(const DisplayObject* object) {
        return object ? ::className(*object) : "none";
    }

    std::optional<std::string> historyIndexInside() {
        const auto& history = model().bitmapHistory();
        const int index = model().historyIndex();
        std::ostringstream broken;
        if (history.empty() && (index != -1 || model().currentBitmap()))
            broken << "an empty history at index " << index
                   << (model().currentBitmap() ? " with" : " without") << " a current picture";
        else if (!history.empty() && (index < 0 || index >= static_cast<int>(history.size())))
            broken << "history index " << index << " outside a history of " << history.size();
        else if (!history.empty() && history[static_cast<std::size_t>(index)] != model().currentBitmap())
            broken << "the current picture is not the history's entry " << index;
        return broken.str().empty() ? std::nullopt : std::optional(broken.str());
    }

    std::optional<std::string> showsCurrentPicture() {
        const lumeno::view::ImageView& view = *mainView().imageView();
        const raster::BitmapPtr shown = view.shownBitmapData();
        const std::shared_ptr<lumeno::view::AbstractView>& tool = mainView().currentTool();
        if (view.isComparing())
            return showsComparedPicture(shown, dynamic_cast<const lumeno::dialogs::ToolFrame*>(tool.get()));
        if (shown == model().currentBitmap())
            return std::nullopt;
        if (auto* rotation = dynamic_cast<lumeno::dialogs::RotationDialog*>(tool.get());
            rotation && shown == rotation->rotatedData())
            return std::nullopt;
        if (auto* frame = dynamic_cast<lumeno::dialogs::ToolFrame*>(tool.get());
            frame && shown == frame->workingData())
            return std::nullopt;
        const auto& history = model().bitmapHistory();
        const auto entry = std::find(history.begin(), history.end(), shown);
        std::ostringstream broken;
        broken << "the image view shows "
               << (!shown                   ? std::string("nothing")
                   : entry != history.end() ? "history entry " + std::to_string(entry - history.begin() + 1)
                                            : "a picture outside the history")
               << " that is neither the current one nor the open tool's working copy (history "
               << model().historyIndex() + 1 << "/" << model().bitmapHistory().size() << ", tool "
               << className(tool.get()) << ")";
        return broken.str();
    }

    std::optional<std::string> showsComparedPicture(const raster::BitmapPtr& shown,
                                                    const lumeno::dialogs::ToolFrame* tool) {
        const QString label = mainView().imageView()->compareLabel()->text();
        const auto& history = model().bitmapHistory();
        const raster::BitmapPtr expected = tool              ? tool->sourceData()
                                           : history.empty() ? nullptr
                                                             : history.front();
        const char* expectedLabel =
            tool ? lumeno::view::ImageViewMediator::BEFORE : lumeno::view::ImageViewMediator::ORIGINAL;
        if (shown && shown == expected && label == QString::fromLatin1(expectedLabel))
            return std::nullopt;
        return "comparing, the image view shows " +
               std::string(shown == expected ? "the right picture" : "another picture") + " labelled \"" +
               label.toStdString() + "\" with tool " + className(tool) + " open";
    }

    std::optional<std::string> comparesOnlyWhileHeld() {
        if (!mainView().imageView()->isComparing() || h_.stage->isPointerDown() || compareKeyHeld_)
            return std::nullopt;
        return std::string("the image view compares, yet neither a press nor the key holds it");
    }

    static int toolsUnder(const DisplayObject& object) {
        if (dynamic_cast<const lumeno::dialogs::ToolFrame*>(&object))
            return 1;
        int count = 0;
        if (auto* container = dynamic_cast<const platform::display::Container*>(&object)) {
            for (const auto& child : container->children())
                count += toolsUnder(*child);
        }
        return count;
    }

    std::optional<std::string> atMostOneTool() {
        const int open = toolsUnder(*h_.stage);
        const DisplayObject* hosted = mainView().currentTool().get();
        if (open <= 1 && (open == 0 || (hosted && hosted->stage())))
            return std::nullopt;
        std::ostringstream broken;
        broken << open << " tools on the stage, " << (hosted ? "one" : "none") << " hosted";
        return broken.str();
    }

    // The model's tool is the one on screen; were it another, its button would do nothing.
    std::optional<std::string> modelNamesTheHostedTool() {
        const std::optional<std::string>& named = model().currentTool();
        const std::optional<std::string>& hosted = mainView().currentToolId();
        if (named == hosted)
            return std::nullopt;
        return "the model's tool is " + named.value_or("none") + " while the main view hosts " +
               hosted.value_or("none");
    }

    // Crop mode lays the crop overlay over the photo and circle mode turns taps into marks: each
    // belongs to its tool and ends with it.
    std::optional<std::string> imageViewModeIsTheTools() {
        const lumeno::view::AbstractView* tool = mainView().currentTool().get();
        using lumeno::view::ImageView;
        const std::string expected =
            dynamic_cast<const lumeno::dialogs::CropToolDialog*>(tool)     ? ImageView::CROP_MODE
            : dynamic_cast<const lumeno::dialogs::RedEyeToolDialog*>(tool) ? ImageView::CIRCLE_MODE
                                                                           : ImageView::NORMAL_MODE;
        const std::string& mode = mainView().imageView()->mode();
        if (mode == expected)
            return std::nullopt;
        return "the image view is in " + mode + " with " + className(tool) + " open";
    }

    // Which dialog is open since when.
    void followTools() {
        const std::shared_ptr<lumeno::view::AbstractView>& tool = mainView().currentTool();
        // Held weakly and compared whole: a new dialog may take the address of the one just gone.
        if (tool == tool_.lock())
            return;
        tool_ = tool;
        openedAt_ = h_.clock.now();
    }

    std::optional<std::string> moveHandleInReach() {
        auto* dialog = dynamic_cast<lumeno::dialogs::AbstractToolDialog*>(mainView().currentTool().get());
        if (!dialog || h_.clock.now() - openedAt_ < SLIDE_IN_MS || DialogManager::isShowing())
            return std::nullopt;
        const platform::display::Clip& handle = *dialog->moveIcon();
        const QPointF centre = handle.bounds(nullptr).center();
        const DisplayObject* hit = h_.stage->objectUnderPoint(centre);
        const bool onStage = centre.x() >= 0 && centre.y() >= 0 && centre.x() < h_.stage->stageWidth() &&
                             centre.y() < h_.stage->stageHeight();
        if (onStage && hit && (hit == &handle || handle.contains(*hit)))
            return std::nullopt;
        std::ostringstream broken;
        broken << "the move handle of " << className(dialog) << " at (" << dialog->x() << ", " << dialog->y()
               << ") has its centre at (" << centre.x() << ", " << centre.y() << ") on a "
               << h_.stage->stageWidth() << " x " << h_.stage->stageHeight() << " stage, "
               << (onStage ? "covered" : "off screen");
        return broken.str();
    }

    std::optional<std::string> undoRedoMatchHistory() {
        const lumeno::view::SaveMenu& menu = *mainView().saveMenu();
        for (const auto& [button, name, enabled] :
             {std::tuple{menu.undoButton().get(), "undo", model().undoEnabled()},
              std::tuple{menu.redoButton().get(), "redo", model().redoEnabled()}}) {
            const bool looksEnabled = button->alpha() > lumeno::components::DISABLED_ALPHA;
            if (button->takesInput() == enabled && looksEnabled == enabled)
                continue;
            std::ostringstream broken;
            broken << "the " << name << " button " << (button->takesInput() ? "takes" : "refuses")
                   << " input and looks " << (looksEnabled ? "enabled" : "dim") << " at history "
                   << model().historyIndex() + 1 << "/" << model().bitmapHistory().size();
            return broken.str();
        }
        return std::nullopt;
    }

    // With no tool and no dialog open, the menus slide back within reach, and stay there.
    std::optional<std::string> menusComeBack() {
        const bool nothingOpen = !mainView().currentTool() && !DialogManager::isShowing();
        if (!nothingOpen || !model().currentBitmap()) {
            quietSince_.reset();
            return std::nullopt;
        }
        if (!quietSince_)
            quietSince_ = h_.clock.now();
        if (h_.clock.now() - *quietSince_ < MENU_RETURN_MS || h_.stage->isPointerDown())
            return std::nullopt;
        const DisplayObject& save = *mainView().saveMenu()->saveButton();
        const QPointF centre = save.bounds(nullptr).center();
        const DisplayObject* hit = h_.stage->objectUnderPoint(centre);
        auto* button = dynamic_cast<const platform::display::Container*>(&save);
        if (mainView().menusVisible() && hit && button && (hit == &save || button->contains(*hit)))
            return std::nullopt;
        std::ostringstream broken;
        broken << "nothing has been open for " << h_.clock.now() - *quietSince_ << " ms, yet the menus are "
               << (mainView().menusVisible() ? "shown with the save button out of reach at ("
                                             : "hidden, the save button at (")
               << centre.x() << ", " << centre.y() << ")";
        return broken.str();
    }

    // The ring a tap plays takes itself away a third of a second later.
    std::optional<std::string> clickRingsGoAway() {
        for (const auto& child : h_.stage->children()) {
            if (!dynamic_cast<const lumeno::components::ClickAnimation*>(child.get()))
                continue;
            const auto [ring, added] = rings_.try_emplace(child.get(), RingSeen{child, h_.clock.now()});
            if (ring->second.object.lock() != child) {
                ring->second = RingSeen{child, h_.clock.now()};
                continue;
            }
            if (h_.clock.now() - ring->second.since > RING_LIFE_MS)
                return "a click ring has stayed on the stage for " +
                       std::to_string(int(h_.clock.now() - ring->second.since)) + " ms";
        }
        std::erase_if(rings_, [](const auto& entry) { return entry.second.object.expired(); });
        return std::nullopt;
    }

    // Once the pointer is up nothing follows it: no dragged object, slider or crop handle.
    std::optional<std::string> releaseEndsEveryDrag() {
        if (h_.stage->isPointerDown())
            return std::nullopt;
        if (const DisplayObject* dragged = h_.stage->draggedObject())
            return "the pointer is up, yet " + ::className(*dragged) + " is still dragged";
        if (const DisplayObject* slider = findUnder(*h_.stage, [](const DisplayObject& object) {
                const auto* candidate = dynamic_cast<const lumeno::components::Slider*>(&object);
                return candidate && candidate->isDragging();
            }))
            return "the pointer is up, yet a slider still follows it at " + std::to_string(slider->x());
        if (mainView().imageView()->cropLayer()->dragging())
            return std::string("the pointer is up, yet the crop window or a handle still follows it");
        return std::nullopt;
    }

    template <class Predicate>
    static const DisplayObject* findUnder(const DisplayObject& object, const Predicate& matches) {
        if (matches(object))
            return &object;
        if (auto* container = dynamic_cast<const platform::display::Container*>(&object)) {
            for (const auto& child : container->children()) {
                if (const DisplayObject* found = findUnder(*child, matches))
                    return found;
            }
        }
        return nullptr;
    }

    // The menus slide in over 600 ms, after a tool's own slide or a dialog's close.
    static constexpr double MENU_RETURN_MS = 1200;
    static constexpr double RING_LIFE_MS = 1000;

    struct RingSeen {
        std::weak_ptr<DisplayObject> object;
        double since;
    };

    AppHarness& h_;
    std::optional<double> quietSince_;
    std::map<const DisplayObject*, RingSeen> rings_;
    std::weak_ptr<lumeno::view::AbstractView> tool_;
    double openedAt_ = 0;
    bool compareKeyHeld_ = false;
};

} // namespace flows
