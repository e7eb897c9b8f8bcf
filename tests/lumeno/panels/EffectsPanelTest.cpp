/*
 * Tests the effects panel on its own, without the application around it. Checking a row layers its
 * effect on the working copy and remembers the picture before it; unchecking either steps back to
 * that picture or recomputes from the photo. The helpers build the expected result of both paths
 * directly with Effects, and the tests compare pixels and the depth of the remembered stack. Row
 * changes arrive one clock tick after the tap, which one test uses to let a change come too late.
 */
#include "lumeno/panels/EffectsPanel.h"

#include "../dialogs/DialogFixture.h"
#include "kit/components/Checkbox.h"
#include "kit/components/Image.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "picture/tools/Effects.h"
#include "platform/display/ScrollPane.h"
#include "platform/events/MouseEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace dialog_tests {
namespace {

using lumeno::panels::EffectsPanel;
using lumeno::renderers::CheckboxRenderer;
using tools::Effects;

// Effects layered on the photo one after another, as checking them in this order does.
raster::BitmapPtr layered(const raster::BitmapData& photo, const std::vector<std::string>& labels) {
    raster::BitmapPtr working = photo.clone();
    for (const std::string& label : labels) {
        // The effect gets the picture so far as a separate clone, so writing to the working bitmap
        // can't alter what it was given as source.
        const raster::BitmapPtr before = working->clone();
        Effects::applyOnTop(label, *working, *before);
    }
    return working;
}

// Unlike layered, it hands over the whole selection at once and leaves the order of the effects to
// recompute.
raster::BitmapPtr recomputed(const raster::BitmapData& photo, const Effects::Selection& effects) {
    raster::BitmapPtr target = photo.clone();
    Effects::recompute(*target, photo, effects);
    return target;
}

class EffectsPanelTest : public DialogTest {
protected:
    // Replaces the fixture's photo before a panel opens. The pattern has to make layering and
    // recomputing come out differently, which the path test checks at its end.
    EffectsPanelTest() { photo = stripes(16, 12); }

    // Each panel opens on the photo, as the host opens a tool on the current picture.
    std::shared_ptr<EffectsPanel> openPanel() {
        // An earlier panel may have left its own working copy on the display, so the photo is put
        // back before the next one opens.
        display->setBitmapData(photo);
        auto panel = std::make_shared<EffectsPanel>(clock, display);
        listen(*panel);
        host->addChild(panel);
        panel->setSize(340, 700);
        return panel;
    }

    // Scrolls the row into view and taps it, then lets its change arrive.
    void tapRow(EffectsPanel& panel, const std::string& label) {
        const std::shared_ptr<CheckboxRenderer> row = panel.row(label);
        // A fatal assertion needs a void function and ends just this helper, so the calling test
        // carries on after a missing row.
        ASSERT_TRUE(row) << label;
        panel.scrollPane()->setScrollPosition({0, row->y()});
        tap(row->bounds(nullptr).center() + QPointF(100, 0));
        clock.advanceTicks(1);
    }
};

TEST_F(EffectsPanelTest, ListsTheSixteenEffectsUncheckedEachWithItsOwnThumbnail) {
    auto panel = openPanel();
    // The sixteen expected thumbnails derive from this one reduced photo.
    const raster::BitmapPtr base = Effects::baseThumbnail(*photo);
    ASSERT_EQ(panel->rows().size(), Effects::LABELS.size());
    const double rowHeight = panel->rows().front()->rowHeight();
    for (std::size_t i = 0; i < Effects::LABELS.size(); ++i) {
        const CheckboxRenderer& row = *panel->rows()[i];
        const std::string label(Effects::LABELS[i]);
        EXPECT_EQ(row.label().toStdString(), label);
        // Rows are stacked without gaps: the row at index 3 starts at three row heights.
        EXPECT_DOUBLE_EQ(row.y(), rowHeight * static_cast<double>(i)) << label;
        EXPECT_FALSE(row.isChecked()) << label;
        ASSERT_TRUE(row.picture()) << label;
        EXPECT_TRUE(samePixels(*row.picture(), *Effects::thumbnail(*base, label))) << label;
    }
    EXPECT_TRUE(panel->appliedEffects().empty());
    EXPECT_TRUE(samePixels(*panel->workingData(), *photo));
}

TEST_F(EffectsPanelTest, TheListFillsTheSpaceBetweenTitleAndButtons) {
    auto panel = openPanel();
    const platform::display::ScrollPane& pane = *panel->scrollPane();
    EXPECT_EQ(pane.position(), QPointF(0, EffectsPanel::PANE_Y));
    EXPECT_DOUBLE_EQ(pane.paneWidth(), 340);
    // Derived from the button row's actual position, so the list's foot follows when that row
    // moves.
    EXPECT_DOUBLE_EQ(pane.paneHeight(), panel->buttonContainer()->y() - EffectsPanel::PANE_ABOVE_BUTTONS);
    EXPECT_GT(pane.maxScroll().y(), 0) << "sixteen rows do not fit";
}

TEST_F(EffectsPanelTest, TappedEffectsShowOnThePhotoByTheirPath) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        raster::BitmapPtr expected;
        std::size_t stackDepth;
    };
    // The depth shows which path was taken. Three checks leave 3 pictures on the stack; checking
    // two and unchecking the latest goes from 2 back to 1. Unchecking an older effect recomputes
    // and empties the stack, so the depth is 0 even with two effects still on.
    const Case cases[] = {
        {"checked ones layer in the order of checking",
         {"Negative", "Sepia", "B & W"},
         layered(*photo, {"Negative", "Sepia", "B & W"}),
         3},
        {"unchecking the latest restores the picture before it",
         {"B & W", "Negative", "Negative"},
         layered(*photo, {"B & W"}),
         1},
        {"unchecking an older one recomputes from the photo",
         {"B & W", "Negative", "B & W"},
         recomputed(*photo, {"Negative"}),
         0},
        {"a recomputation layers in its own order",
         {"Negative", "Sepia", "B & W", "Negative"},
         recomputed(*photo, {"B & W", "Sepia"}),
         0},
        {"low saturation on top is the weaker one",
         {"Low Saturation"},
         layered(*photo, {"Low Saturation"}),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = openPanel();
        for (const std::string& label : c.taps)
            tapRow(*panel, label);
        // The display must show the working bitmap itself, as later effects are seen through it.
        EXPECT_EQ(display->bitmapData(), panel->workingData());
        EXPECT_TRUE(samePixels(*panel->workingData(), *c.expected));
        EXPECT_EQ(panel->historyDepth(), c.stackDepth);
        // Takes the panel away so that the next case's panel is alone on the host when it is
        // tapped.
        host->removeChild(panel);
    }
    // Guards the table above: if both paths gave the same pixels for this photo, its cases could
    // not show which one ran.
    EXPECT_FALSE(samePixels(*layered(*photo, {"Negative", "Sepia", "B & W"}),
                            *recomputed(*photo, {"Negative", "Sepia", "B & W"})))
        << "the photo must tell the two paths apart";
}

TEST_F(EffectsPanelTest, ApplyHandsOverThePreviewAndDiscardShowsThePhoto) {
    auto panel = openPanel();
    tapButton(*panel, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].bitmap, panel->workingData());
    // Handing over the photo itself would make the result and the source one object.
    EXPECT_NE(outcomes[0].bitmap, photo) << "a copy, even with nothing checked";
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *photo));

    // The first panel is still on the host. The second is added after it, lies on top and so takes
    // the taps.
    auto second = openPanel();
    tapRow(*second, "Emboss");
    tapButton(*second, "Discard");
    EXPECT_EQ(outcomes.back().type, lumeno::events::ToolDialogEvent::DISCARD);
    EXPECT_EQ(display->bitmapData(), photo);
}

TEST_F(EffectsPanelTest, AChangeArrivingAfterTheOutcomeLeavesTheHandedOverPictureAlone) {
    auto panel = openPanel();
    const std::shared_ptr<CheckboxRenderer> row = panel->row("Negative");
    panel->scrollPane()->setScrollPosition({0, row->y()});
    // Tapped by hand because tapRow would advance the clock and deliver the change. Here it must
    // still be pending when Apply is tapped.
    tap(row->bounds(nullptr).center() + QPointF(100, 0));
    ASSERT_TRUE(row->isChecked()) << "the tap must reach the row";
    tapButton(*panel, "Apply");
    // Now the late change arrives. The outcome shares the panel's working bitmap, so applying
    // Negative at this point would alter a picture already handed over.
    clock.advanceTicks(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *photo));
}

TEST_F(EffectsPanelTest, DraggingTheListScrollsItWithoutCheckingARow) {
    auto panel = openPanel();
    const QPointF from = panel->rows()[3]->bounds(nullptr).center();
    stage->movePointer(from);
    stage->pressPointer(from);
    // Moving the pointer up by 150 scrolls the list down by 150. The release ends a drag, so it
    // must not count as a tap on the row beneath.
    stage->movePointer(from - QPointF(0, 150));
    stage->releasePointer(from - QPointF(0, 150));
    clock.advanceTicks(1);
    EXPECT_DOUBLE_EQ(panel->scrollPane()->scrollPosition().y(), 150);
    EXPECT_TRUE(panel->appliedEffects().empty());
}

TEST_F(EffectsPanelTest, TheWheelScrollsTheListARowPerNotchAndGoesNoFurther) {
    auto panel = openPanel();
    int wheelsBeneath = 0;
    // Listens on the stage, above the list, to show that wheel turns used by the list go no
    // further, including the one that runs into its end.
    stage->addEventListener(platform::events::MouseEvent::MOUSE_WHEEL,
                            [&](platform::events::Event&) { ++wheelsBeneath; });
    const QPointF overList = centreOf(*panel->scrollPane());
    // A notch is 120, so -240 is two notches down and moves two rows. The 600 after it is five
    // notches up, more than the two rows available, and stops at 0.
    stage->turnWheel(overList, -240);
    EXPECT_DOUBLE_EQ(panel->scrollPane()->scrollPosition().y(), 2 * panel->rows().front()->rowHeight());
    stage->turnWheel(overList, 600);
    EXPECT_DOUBLE_EQ(panel->scrollPane()->scrollPosition().y(), 0);
    EXPECT_EQ(wheelsBeneath, 0);
}

TEST_F(EffectsPanelTest, APortraitPhotoGetsASixtyWideThumbnailFillingItsBox) {
    // Set before opening, since the panel makes its thumbnails from the photo on the display.
    photo = stripes(600, 1200);
    auto panel = openPanel();
    const CheckboxRenderer& row = *panel->rows().front();
    ASSERT_TRUE(row.picture());
    // The photo shrinks to a tenth, 60 by 120. The box stays 70 by 48, so the thumbnail is scaled
    // up to its width and the excess height is cut.
    EXPECT_EQ(row.picture()->width(), 60);
    EXPECT_EQ(row.picture()->height(), 120);
    const QRectF box = row.thumbnail()->bounds(nullptr);
    EXPECT_DOUBLE_EQ(box.width(), 70);
    EXPECT_DOUBLE_EQ(box.height(), 48);
}

} // namespace
} // namespace dialog_tests
