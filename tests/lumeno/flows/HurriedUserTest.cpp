#include "../view/WorkspaceFixture.h"
#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Clip.h"

namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::view::ImageView;
using lumeno::view::MainView;
using lumeno::view::events::SaveMenuEvent;
using lumeno::view::events::ToolsMenuEvent;

// A user who does not wait for the application to finish its last move: taps and keys that come
// while a dialog slides in or a menu slides away.
class HurriedUser : public Workspace {
protected:
    HurriedUser() {
        addPhoto();
        showMenus();
    }

    void chooseTool(const char* id) {
        toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
    }
    std::shared_ptr<AbstractToolDialog> dialog() {
        return std::dynamic_pointer_cast<AbstractToolDialog>(mainView().currentTool());
    }
    const raster::BitmapPtr& shown() { return imageView().bitmap()->bitmapData(); }
    // A brightness preview on display, as a slider drag and the preview timer leave it.
    std::shared_ptr<lumeno::dialogs::BrightnessDialog> brightnessPreview() {
        chooseTool(ToolTypes::BRIGHTNESS);
        h.clock.advance(600);
        auto brightness =
            std::dynamic_pointer_cast<lumeno::dialogs::BrightnessDialog>(mainView().currentTool());
        const QRectF track = brightness->brightnessSlider()->track()->bounds(nullptr);
        drag(track.center(), {track.right(), track.center().y()});
        h.clock.advance(200);
        return brightness;
    }
    bool onStage(QPointF point) {
        return point.x() >= 0 && point.y() >= 0 && point.x() < h.stage->stageWidth() &&
               point.y() < h.stage->stageHeight();
    }
};

// A dialog that slides in remembered where it was when it closed; the next one then opened
// there, half off screen with its move handle out of reach.
TEST_F(HurriedUser, ADialogClosedWhileSlidingInLeavesTheNextOneItsOwnPlace) {
    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"Escape", [this] { h.stage->pressKey(Qt::Key_Escape); }},
        {"another tool", [this] { chooseTool(ToolTypes::ADV_VIGNETTE); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        chooseTool(ToolTypes::COLOR);
        h.clock.advance(100);
        ASSERT_LT(dialog()->x(), 0) << "still sliding in";
        closing.close();
        h.clock.advance(700);
        chooseTool(ToolTypes::BRIGHTNESS);
        h.clock.advance(600);

        ASSERT_TRUE(dialog());
        EXPECT_DOUBLE_EQ(dialog()->x(), MainView::PADDING);
        EXPECT_TRUE(onStage(centreOf(*dialog()->moveIcon())));
        EXPECT_FALSE(mainView().previousToolPoint());
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

// The tools menu takes taps while it slides away. The tool it replaced left its preview on
// display, which the next tool took for the photo: "Discard" then showed a picture the history
// never had, and "Apply" added both tools' changes.
TEST_F(HurriedUser, AnotherToolChosenWhileTheMenuSlidesAwayStartsFromThePhoto) {
    const raster::BitmapPtr photo = h.model().currentBitmap();
    auto brightness = brightnessPreview();
    ASSERT_EQ(shown(), brightness->workingData());
    ASSERT_FALSE(samePixels(*shown(), *photo));

    chooseTool(ToolTypes::COLOR);
    auto color = std::dynamic_pointer_cast<lumeno::dialogs::AbstractToolDialog>(mainView().currentTool());
    ASSERT_TRUE(color);
    EXPECT_EQ(color->sourceData(), photo);
    EXPECT_EQ(shown(), color->workingData());
    h.stage->pressKey(Qt::Key_Escape);
    EXPECT_EQ(shown(), photo);
}

// An undo (or a photo opened) while a tool was open closed the tool on screen but not in the
// model, so that tool's button did nothing until another tool had been chosen.
TEST_F(HurriedUser, ANewPictureWhileAToolIsOpenEndsTheToolEverywhere) {
    h.model().addBitmap(landscape(800, 600));
    const raster::BitmapPtr first = h.model().bitmapHistory().front();
    brightnessPreview();
    saveMenu().dispatchEvent(SaveMenuEvent(SaveMenuEvent::UNDO_CLICKED));

    EXPECT_EQ(h.model().currentBitmap(), first);
    EXPECT_EQ(mainView().currentTool(), nullptr);
    EXPECT_FALSE(h.model().currentTool());
    EXPECT_EQ(shown(), first);
    h.clock.advance(700);
    tap(*toolsMenu().button(ToolTypes::BRIGHTNESS));
    EXPECT_TRUE(std::dynamic_pointer_cast<lumeno::dialogs::BrightnessDialog>(mainView().currentTool()));
}

// Crop mode and its overlay stayed on the photo once the crop tool had gone another way than
// its own buttons.
TEST_F(HurriedUser, TheCropOverlayLeavesWithTheCropToolHoweverItEnds) {
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"another tool", [this] { chooseTool(ToolTypes::COLOR); }},
        {"an undo", [this] { saveMenu().dispatchEvent(SaveMenuEvent(SaveMenuEvent::UNDO_CLICKED)); }},
    };
    h.model().addBitmap(landscape(800, 600));
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        chooseTool(ToolTypes::CROP);
        h.clock.advance(100);
        ASSERT_EQ(imageView().mode(), ImageView::CROP_MODE);
        ending.end();
        EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
        EXPECT_EQ(imageView().cropLayer()->parent(), nullptr);
        h.stage->pressKey(Qt::Key_Escape);
        h.clock.advance(700);
    }
}

} // namespace
} // namespace workspace
