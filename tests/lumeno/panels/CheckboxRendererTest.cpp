/*
 * Tests a list row made of a checkbox, a label and an optional thumbnail. Taps go through a real
 * stage, and the list above the row records the change events that bubble up. A tap flips the
 * checkbox immediately but its change event waits for the next clock tick, so the tests advance a
 * manual clock before reading the recorded values.
 */
#include "lumeno/renderers/CheckboxRenderer.h"

#include "kit/components/Checkbox.h"
#include "kit/components/Image.h"
#include "kit/events/ChangeEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lumeno::renderers::CheckboxRenderer;

// A row inside a list container on a stage; the list records the changes that bubble up to it.
class CheckboxRow : public testing::Test {
protected:
    CheckboxRow() {
        stage->resize(800, 600);
        stage->addChild(list);
        row->setLabel("Sepia");
        list->addChild(row);
        list->addEventListener<events::ChangeEvent>(
            events::ChangeEvent::CHANGED, [this](events::ChangeEvent& event) {
                changes.push_back(std::any_cast<bool>(event.newValue));
                EXPECT_EQ(event.target(), row.get());
            });
    }

    // Taps 100 to the right of the row's centre, so the row must be on the stage and wide enough
    // to contain that point.
    void tapRow() {
        const QPointF point = row->bounds(nullptr).center() + QPointF(100, 0);
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    // Declared first because the stage and the row are both constructed with it.
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<platform::display::Container> list = std::make_shared<platform::display::Container>();
    std::shared_ptr<CheckboxRenderer> row = std::make_shared<CheckboxRenderer>(clock);
    std::vector<bool> changes;
};

TEST_F(CheckboxRow, ATapTogglesAtOnceAndAnnouncesTheNewStateAfterTheClickBubbling) {
    tapRow();
    EXPECT_TRUE(row->isChecked());
    EXPECT_TRUE(changes.empty()) << "not within the click";
    clock.advanceTicks(1);
    EXPECT_EQ(changes, std::vector<bool>{true});

    tapRow();
    clock.advanceTicks(1);
    EXPECT_FALSE(row->isChecked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(CheckboxRow, TwoTapsWithinOneFrameArriveAsTwoChanges) {
    tapRow();
    // Each pending change carries the state of its own tap. Reading the checkbox at the tick
    // instead would give false twice, as the second tap has already cleared it.
    tapRow();
    clock.advanceTicks(1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(CheckboxRow, ARowLetGoBeforeItsChangeIsDueAnnouncesNothing) {
    tapRow();
    list->removeChild(row);
    // The list and this pointer were the owners held here. The change still pending at the tick
    // must not reach a row that has been let go.
    row.reset();
    clock.advanceTicks(1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckboxRow, TheFirstPictureMakesAFilledThumbnailAndMovesTheLabelClearOfIt) {
    EXPECT_EQ(row->thumbnail(), nullptr);
    EXPECT_EQ(row->label(), "Sepia");
    // Read before the first picture, since that is what shifts the label.
    const double labelX = row->checkbox()->labelText()->x();
    row->setPicture(std::make_shared<raster::BitmapData>(60, 120));

    ASSERT_TRUE(row->thumbnail());
    const double moved = row->checkbox()->labelText()->x();
    EXPECT_GE(moved, labelX + CheckboxRenderer::LABEL_SHIFT);
    // The thumbnail starts at x 7 and is 70 wide, so the label may not begin before 77 in row
    // coordinates.
    EXPECT_GE(row->checkbox()->x() + moved, 7 + 70) << "no letter under the thumbnail";
    row->setPicture(std::make_shared<raster::BitmapData>(60, 120));
    EXPECT_DOUBLE_EQ(row->checkbox()->labelText()->x(), moved) << "moved once, not per picture";
    const components::Image& thumbnail = *row->thumbnail();
    EXPECT_EQ(thumbnail.position(), QPointF(7, 5));
    EXPECT_TRUE(thumbnail.clipEdges());
    EXPECT_DOUBLE_EQ(thumbnail.width(), 70);
    EXPECT_DOUBLE_EQ(thumbnail.height(), 48);
    // Filling takes the larger of 70/60 and 48/120. The picture is then 140 high, and clipping
    // cuts it to the 48 of the box.
    EXPECT_DOUBLE_EQ(thumbnail.bitmap()->scaleX(), 70.0 / 60) << "a 60 × 120 picture fills the box";
    // The last child is drawn on top of the others.
    EXPECT_EQ(row->getChildIndex(thumbnail), row->numChildren() - 1) << "over the checkbox";
}

TEST_F(CheckboxRow, IsAsHighAsItsCheckboxPlusThirtyAndTakesTapsOnItsParts) {
    EXPECT_DOUBLE_EQ(row->rowHeight(), row->checkbox()->height() + 30);
    EXPECT_DOUBLE_EQ(row->height(), row->rowHeight());
    EXPECT_DOUBLE_EQ(row->width(), CheckboxRenderer::WIDTH);

    // The thumbnail lies over the checkbox, so a tap on it has to toggle the row as well.
    row->setPicture(std::make_shared<raster::BitmapData>(60, 60));
    const QPointF onThumbnail = row->thumbnail()->bounds(nullptr).center();
    stage->movePointer(onThumbnail);
    stage->pressPointer(onThumbnail);
    stage->releasePointer(onThumbnail);
    clock.advanceTicks(1);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

} // namespace
