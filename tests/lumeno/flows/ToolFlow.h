#pragma once

#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/ToolFrame.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/panels/DropdownPanel.h"
#include "lumeno/renderers/SimpleRenderer.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/ToolsMenu.h"
#include "platform/display/BitmapView.h"

#include <memory>

namespace flows {

// The real application, its tools driven as the user drives them: opened from the tools menu or
// its dropdown, sliders dragged along their tracks, taps on the photo, "Apply" tapped or pressed.
// Public, so that a table of steps can drive it from plain functions.
class ToolFlow : public Flow {
public:
    using Flow::h;
    using Flow::tap;

    // The first tool of a run slides in for 500 ms; the ones after it open in place.
    template <class Tool> std::shared_ptr<Tool> fromBar(const char* id, double wait = 600) {
        tap(*h.mainView().toolsMenu()->button(id));
        h.clock.advance(wait);
        return std::dynamic_pointer_cast<Tool>(h.mainView().currentTool());
    }
    template <class Tool> std::shared_ptr<Tool> fromDropdown(const char* id, double wait = 600) {
        lumeno::view::ToolsMenu& menu = *h.mainView().toolsMenu();
        tap(*menu.button(lumeno::data::ToolTypes::ADV_EFFECTS));
        h.clock.advance(700);
        // The tap closes the list, so the row is found first.
        std::shared_ptr<lumeno::renderers::SimpleRenderer> chosen;
        for (const auto& row : menu.dropdown()->rows())
            if (row->label() == id)
                chosen = row;
        EXPECT_TRUE(chosen) << id;
        if (chosen)
            tap(*chosen);
        h.clock.advance(wait);
        return std::dynamic_pointer_cast<Tool>(h.mainView().currentTool());
    }

    void slide(const lumeno::components::Slider& slider, double position) {
        const QRectF track = slider.track()->bounds(nullptr);
        stage_helpers::drag(*h.stage, h.clock, track.center(),
                            {track.left() + position * track.width(), track.center().y()});
    }
    void dragBy(QPointF from, QPointF by) { stage_helpers::drag(*h.stage, h.clock, from, from + by); }
    // The crop window starts with its bottom edge above a dialog that would hide a handle; this
    // drags it back to the inset of the other edges, for runs whose later steps expect the crop
    // to keep nearly the whole photo.
    void uncoverCropBottom() {
        const lumeno::view::CropLayer& layer = *h.mainView().imageView()->cropLayer();
        const double inset = layer.handle(lumeno::view::CropLayer::TopLeft).y() - layer.photo().top();
        const QPointF corner = layer.handle(lumeno::view::CropLayer::BottomRight);
        dragBy(corner, {0, layer.photo().bottom() - inset - corner.y()});
    }
    // A tap on the middle of the shown photo's pixel (x, y).
    void tapPixel(double x, double y) {
        h.tap(h.mainView().imageView()->bitmap()->localToGlobal({x + 0.5, y + 0.5}));
    }
    // A tap on the shown photo at shares of its width and height.
    void tapPhoto(double across, double down) {
        const raster::BitmapData& shown = *h.mainView().imageView()->bitmap()->bitmapData();
        tapPixel(across * shown.width(), down * shown.height());
    }
    // "Apply", then the wait for the menus to slide back in.
    void apply(const lumeno::dialogs::ToolFrame* tool) {
        ASSERT_NE(tool, nullptr);
        tap(*tool->buttonContainer()->button(lumeno::dialogs::ToolFrame::APPLY));
        h.clock.advance(700);
    }
    void applyByKey() {
        h.stage->pressKey(Qt::Key_Return);
        h.clock.advance(700);
    }
};

} // namespace flows
