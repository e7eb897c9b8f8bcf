/*
 * Checks that a LabelButton's width reaches both its face and its label box, and where taps go
 * while it is enabled or disabled. The stage fixture lays the button over a shape as large as the
 * stage and counts the clicks on each. Taps go through the stage, so its search for the object
 * under the pointer is tested along with the button.
 */
#include "lumeno/components/LabelButton.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using lumeno::components::LabelButton;

TEST(LabelButtonTest, WidthStretchesFaceAndLabelBox) {
    LabelButton button;
    button.setLabel(QStringLiteral("Apply"));
    button.setWidth(150);
    EXPECT_EQ(button.label(), "Apply");
    EXPECT_NEAR(button.button()->width(), 150, 1e-9);
    EXPECT_NEAR(button.titleText()->width(), 150, 1e-9);
    EXPECT_NEAR(button.width(), 150, 1e-9);
    // The label stays centred over the face, as the art draws it.
    EXPECT_EQ(button.titleText()->alignment(), Qt::AlignHCenter);
}

class LabelButtonOnStageTest : public testing::Test {
protected:
    LabelButtonOnStageTest() {
        stage->resize(300, 200);
        // Covers the whole 300 × 200 stage and is added before the button, so it lies beneath. A
        // tap that the button lets through lands here and is counted.
        below->graphics().beginFill(0x000000);
        below->graphics().drawRect(0, 0, 300, 200);
        below->graphics().endFill();
        stage->addChild(below);
        button->setLabel(QStringLiteral("Ok"));
        button->setPosition(100, 80);
        stage->addChild(button);
        button->addEventListener(platform::events::MouseEvent::CLICK,
                                 [this](platform::events::Event&) { ++clicks; });
        below->addEventListener(platform::events::MouseEvent::CLICK,
                                [this](platform::events::Event&) { ++belowClicks; });
    }

    void tap(QPointF point) {
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    QPointF centre() const { return button->bounds(nullptr).center(); }

    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<platform::display::Shape> below = std::make_shared<platform::display::Shape>();
    std::shared_ptr<LabelButton> button = std::make_shared<LabelButton>();
    int clicks = 0;
    int belowClicks = 0;
};

TEST_F(LabelButtonOnStageTest, ClickOnTheLabelReachesTheButton) {
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->alpha(), 1);
    // The label box is as wide as the face, so the centre falls within it. The label must not keep
    // the press from the button.
    tap(centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(LabelButtonOnStageTest, DisabledButtonIsHalfSeenAndLetsTheTapThrough) {
    button->setEnabled(false);
    EXPECT_EQ(button->alpha(), 0.5);
    tap(centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 1);
    // Asks the stage directly, which shows that the disabled button is passed over in the search
    // itself and doesn't merely keep quiet about the click.
    EXPECT_EQ(stage->objectUnderPoint(centre()), below.get());

    button->setEnabled(true);
    EXPECT_EQ(button->alpha(), 1);
    tap(centre());
    // The tap while disabled left the count at 0, so 1 means that only the tap after enabling was
    // counted.
    EXPECT_EQ(clicks, 1);
}

} // namespace
