/*
 * Checks how a Slider turns a fraction from 0 to 1 into the widths of its fill and the place of
 * its knob, and how a pointer drag changes it. The first tests set position, width and labels in
 * code and measure the parts. SliderDragTest puts a slider on a stage with a hand-driven clock: a
 * press starts the drag at once, but the value and its event follow on the next tick. Its tests
 * therefore press or move, tick, and then compare the values collected from the events.
 */
#include "lumeno/components/Slider.h"
#include "lumeno/components/events/SliderEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lumeno::components::Slider;
using lumeno::components::events::SliderEvent;

TEST(SliderTest, ConstructionClampsAndSetsTheDefaultWidth) {
    struct Case {
        double initial;
        double position;
        double fill;
    };
    // The position is clamped to 0 to 1 and the fill is that share of the default width of 200:
    // 1.5 becomes 1 and fills 200, -0.2 becomes 0 and fills nothing, and 0.25 fills 50.
    for (const Case& c : {Case{1.5, 1, 200}, Case{-0.2, 0, 0}, Case{0.25, 0.25, 50}}) {
        SCOPED_TRACE(c.initial);
        Slider slider(c.initial);
        EXPECT_EQ(slider.sliderPosition(), c.position);
        EXPECT_DOUBLE_EQ(slider.track()->width(), 200);
        EXPECT_NEAR(slider.bar()->width(), c.fill, 1e-9);
    }
    EXPECT_EQ(Slider().sliderPosition(), 0.5);
}

TEST(SliderTest, CodeMovesTheFillWithoutAnEvent) {
    Slider slider;
    int events = 0;
    slider.addEventListener(SliderEvent::SLIDER_CHANGED, [&](platform::events::Event&) { ++events; });
    slider.setSliderPosition(0.1);
    EXPECT_NEAR(slider.bar()->width(), 20, 1e-9);
    slider.setSliderPosition(7);
    EXPECT_EQ(slider.sliderPosition(), 1);
    // Neither the plain move to 0.1 nor the clamped one to 1 sent an event, so a listener that
    // sets the position in code doesn't call itself again.
    EXPECT_EQ(events, 0);
}

TEST(SliderTest, WidthKeepsTheFractionAndTheRightLabelAtTheEnd) {
    Slider slider(0.25);
    slider.setLabelRight(QStringLiteral("100%"));
    slider.setWidth(400);
    EXPECT_DOUBLE_EQ(slider.track()->width(), 400);
    // The fraction is kept and not the length: 0.25 of 400 is 100, where the default width gave
    // 50.
    EXPECT_NEAR(slider.bar()->width(), 100, 1e-9);
    // The label's right edge must meet the track's right edge, so its x has to be worked out anew
    // when either the width or the text changes.
    EXPECT_NEAR(slider.rightLabel()->x() + slider.rightLabel()->width(), slider.track()->x() + 400, 1e-9);
    // A longer text is right-aligned again.
    slider.setLabelRight(QStringLiteral("Intensity 100%"));
    EXPECT_NEAR(slider.rightLabel()->x() + slider.rightLabel()->width(), slider.track()->x() + 400, 1e-9);
}

TEST(SliderTest, LabelsStartEmptyAndTheRightOneOffScreen) {
    Slider slider;
    EXPECT_TRUE(slider.leftLabel()->text().isEmpty());
    // The right label has no parent until it is given a text.
    EXPECT_EQ(slider.rightLabel()->parent(), nullptr);
    slider.setLabelLeft(QStringLiteral("Brightness"));
    EXPECT_EQ(slider.leftLabel()->text(), "Brightness");
    EXPECT_EQ(slider.leftLabel()->parent(), &slider);
    slider.setLabelRight(QStringLiteral("+10"));
    EXPECT_EQ(slider.rightLabel()->parent(), &slider);
    EXPECT_FALSE(slider.leftLabel()->takesInput());
    EXPECT_FALSE(slider.rightLabel()->takesInput());
}

// The knob must show at every position, the ends included, and mark where the fill ends.
void expectKnobOnTheFillsEnd(const Slider& slider) {
    const QRectF knob = slider.knob()->bounds(nullptr);
    const QRectF track = slider.track()->bounds(nullptr);
    // All three values are in the same coordinates, so the check holds for a slider on a stage as
    // well as for one without.
    const double fillEnd = track.left() + slider.sliderPosition() * track.width();
    EXPECT_GT(knob.width(), 0);
    EXPECT_GE(knob.left(), track.left() - 1e-9);
    EXPECT_LE(knob.right(), track.right() + 1e-9);
    // The fill's end must lie between the knob's two edges. At position 1 it is the track's right
    // end, which the knob may not pass, so the knob's right edge must sit exactly there. At
    // position 0 the same holds on the left.
    EXPECT_LE(knob.left(), fillEnd + 1e-9);
    EXPECT_GE(knob.right(), fillEnd - 1e-9);
}

TEST(SliderTest, KnobStaysOnTheTrackOverTheEndOfTheFill) {
    Slider slider;
    for (double width : {270.0, 120.0}) {
        slider.setWidth(width);
        for (double position : {0.0, 0.25, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << width << " " << position);
            slider.setSliderPosition(position);
            expectKnobOnTheFillsEnd(slider);
        }
    }
    EXPECT_FALSE(slider.knob()->takesInput());
}

// A 200-wide slider at (50, 100) on a 400 × 300 stage; its track lies at stage x 50 to 250.
class SliderDragTest : public testing::Test {
protected:
    SliderDragTest() {
        stage->resize(400, 300);
        slider->setPosition(50, 100);
        stage->addChild(slider);
        // Each event adds its value, so the tests can check how many came and in which order, not
        // just the last one.
        slider->addEventListener<SliderEvent>(SliderEvent::SLIDER_CHANGED,
                                              [this](SliderEvent& event) { values.push_back(event.value); });
    }

    // A point on the track at a fraction of its width.
    QPointF onTrack(double fraction) const {
        // Read from the slider's bounds on the stage: 0.25 gives x = 50 + 0.25 × 200 = 100.
        const QRectF track = slider->track()->bounds(nullptr);
        return {track.left() + fraction * track.width(), track.center().y()};
    }

    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<Slider> slider = std::make_shared<Slider>(0.5);
    std::vector<double> values;
};

TEST_F(SliderDragTest, ValueFollowsThePointerOncePerFrame) {
    stage->pressPointer(onTrack(0.25));
    EXPECT_TRUE(slider->isDragging());
    // The press alone starts the drag but leaves the value as it was, and the new one is read on
    // the next tick.
    EXPECT_EQ(slider->sliderPosition(), 0.5);
    EXPECT_TRUE(values.empty());

    clock.advanceTicks(1);
    EXPECT_EQ(values, std::vector<double>({0.25}));
    // Standing still, nothing.
    clock.advanceTicks(3);
    EXPECT_EQ(values.size(), 1u);

    // Two moves within one frame make one reading; the vertical position does not count.
    stage->movePointer(onTrack(0.6) + QPointF(0, 40));
    // The tick reads only where the pointer is by then, so 0.6 is not reported and 0.75 is.
    stage->movePointer(onTrack(0.75) + QPointF(0, 90));
    clock.advanceTicks(1);
    EXPECT_EQ(values, std::vector<double>({0.25, 0.75}));
    // 0.75 of the 200 wide track.
    EXPECT_NEAR(slider->bar()->width(), 150, 1e-9);
}

TEST_F(SliderDragTest, PressOnTheKnobDragsAndTheKnobFollows) {
    // The knob takes no input, so a press on it must count as a press on the track beneath.
    stage->pressPointer(slider->knob()->bounds(nullptr).center());
    EXPECT_TRUE(slider->isDragging());
    for (double fraction : {0.9, 0.0, 0.3}) {
        SCOPED_TRACE(fraction);
        stage->movePointer(onTrack(fraction));
        clock.advanceTicks(1);
        // The fill comes back after it was empty.
        EXPECT_NEAR(slider->bar()->width(), fraction * 200, 1e-9);
        expectKnobOnTheFillsEnd(*slider);
    }
}

TEST_F(SliderDragTest, PastEitherEndReportsTheEndOnce) {
    stage->pressPointer(onTrack(0.5));
    // The track ends at x 250, so all three points clamp to 1. Only the first changes the value
    // and sends an event. The points left of 50 do the same for 0.
    for (double x : {260.0, 330.0, 399.0}) {
        stage->movePointer({x, 20});
        clock.advanceTicks(1);
    }
    for (double x : {40.0, 10.0, 0.0}) {
        stage->movePointer({x, 280});
        clock.advanceTicks(1);
    }
    EXPECT_EQ(values, std::vector<double>({1.0, 0.0}));
    EXPECT_EQ(slider->sliderPosition(), 0);
    EXPECT_EQ(slider->bar()->width(), 0);
}

TEST_F(SliderDragTest, ReleaseAnywhereEndsTheDragWithoutALastReading) {
    for (QPointF release : {QPointF(380, 290), onTrack(0.9)}) {
        SCOPED_TRACE(release.x());
        values.clear();
        // The slider already stands at 0.5, so this press and its tick change nothing and send no
        // event. Both rounds start from there, as neither moves the value.
        stage->pressPointer(onTrack(0.5));
        clock.advanceTicks(1);
        stage->movePointer(release);
        // No tick falls between the move and the release, so the last place of the pointer is not
        // read.
        stage->releasePointer(release);
        EXPECT_FALSE(slider->isDragging());
        clock.advanceTicks(2);
        // Moving over the track after the release must not take the drag up again.
        stage->movePointer(onTrack(0.1));
        clock.advanceTicks(2);
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(SliderDragTest, PressOutsideTheTrackStartsNothing) {
    // Right of the track and below it. Moving onto the track with the pointer still pressed must
    // not start a drag, since only a press on the slider does.
    stage->pressPointer({300, 200});
    stage->movePointer(onTrack(0.1));
    clock.advanceTicks(2);
    EXPECT_FALSE(slider->isDragging());
    EXPECT_TRUE(values.empty());
}

TEST_F(SliderDragTest, LeavingTheStageEndsTheDrag) {
    stage->pressPointer(onTrack(0.3));
    // Comes before any tick, so the reading due at 0.3 must be dropped. The fixture still holds
    // the slider, so it can be asked after it has left the stage.
    stage->removeChild(*slider);
    EXPECT_FALSE(slider->isDragging());
    clock.advanceTicks(2);
    EXPECT_TRUE(values.empty());
    stage->releasePointer({10, 10});
}

} // namespace
