/*
 * Drives a checkbox with simulated pointer presses and with direct calls, and checks its state,
 * the frame its toggle shows and the events it sends. The fixture nests the checkbox in a row on a
 * stage and listens at both levels: the checkbox's listener logs new values, while the row's only
 * counts, so a count of zero shows that the event did not travel upwards.
 */
#include "kit/components/Checkbox.h"
#include "kit/events/ChangeEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using components::Checkbox;

class CheckboxTest : public testing::Test {
protected:
    CheckboxTest() {
        stage->resize(300, 100);
        row->addChild(checkbox);
        checkbox->setPosition(10, 20);
        stage->addChild(row);
        checkbox->addEventListener<events::ChangeEvent>(events::ChangeEvent::CHANGED,
                                                        [this](events::ChangeEvent& e) {
                                                            states.push_back(std::any_cast<bool>(e.newValue));
                                                            // The event leaves the old value unset, so a
                                                            // listener has only the new one to go by.
                                                            EXPECT_FALSE(e.oldValue.has_value());
                                                        });
        row->addEventListener(events::ChangeEvent::CHANGED,
                              [this](platform::events::Event&) { ++heardByRow; });
    }

    void tap(QPointF point) {
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    // Members are built in declaration order and the stage's initialiser uses the clock, so the
    // clock must stay above it.
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<platform::display::Container> row = std::make_shared<platform::display::Container>();
    std::shared_ptr<Checkbox> checkbox = std::make_shared<Checkbox>();
    std::vector<bool> states;
    int heardByRow = 0;
};

TEST_F(CheckboxTest, TapInvertsAndTellsOnlyTheCheckbox) {
    EXPECT_FALSE(checkbox->isChecked());
    EXPECT_EQ(checkbox->toggle()->currentFrame(), 1);
    // The bounds are taken in stage coordinates, as the pointer calls need, so the checkbox's
    // offset of (10, 20) is already included.
    tap(checkbox->toggle()->bounds(nullptr).center());
    EXPECT_TRUE(checkbox->isChecked());
    EXPECT_EQ(checkbox->toggle()->currentFrame(), 2);
    // The label is part of the checkbox too.
    tap(checkbox->labelText()->bounds(nullptr).center());
    EXPECT_FALSE(checkbox->isChecked());
    EXPECT_EQ(states, std::vector<bool>({true, false}));
    EXPECT_EQ(heardByRow, 0);
}

TEST_F(CheckboxTest, CodeSetsTheStateSilently) {
    checkbox->setChecked(true);
    EXPECT_TRUE(checkbox->isChecked());
    checkbox->setChecked(false);
    EXPECT_EQ(checkbox->toggle()->currentFrame(), 1);
    EXPECT_TRUE(states.empty());
}

TEST_F(CheckboxTest, EmptyLabelKeepsThePreviousText) {
    checkbox->setLabel(QStringLiteral("Vintage"));
    checkbox->setLabel(QString());
    // The call above passes a null string, this one an empty string that is not null; both must
    // leave the label alone.
    checkbox->setLabel(QStringLiteral(""));
    EXPECT_EQ(checkbox->label(), "Vintage");
    EXPECT_EQ(checkbox->labelText()->text(), "Vintage");
}

} // namespace
