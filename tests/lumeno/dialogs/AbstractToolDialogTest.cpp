/*
 * Drives the frame that the tool dialogs share, through pointer and key input on a stage and a
 * clock that moves only when told to. A dialog takes the displayed photo as its source, puts a
 * working copy on the display and lets its tool repaint that copy; a button or key then ends in an
 * apply or discard event, which the fixture gathers in outcomes. Small dialogs defined here stand
 * for the tools: one with a slider and a preview timer, one with nothing added, and one that is
 * removed while it handles a click.
 */
#include "lumeno/dialogs/AbstractToolDialog.h"

#include "DialogFixture.h"
#include "kit/assets/Assets.h"
#include "lumeno/events/DragEvent.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Timer.h"

namespace dialog_tests {
namespace {

using lumeno::dialogs::AbstractToolDialog;
using lumeno::events::DragEvent;
using lumeno::events::ToolDialogEvent;
using platform::display::TextField;
using platform::events::Event;
using platform::events::MouseEvent;

// A one-slider tool whose preview paints the working copy grey at the slider's level, so a
// result tells which setting it was computed from.
class LevelDialog : public AbstractToolDialog {
public:
    // Moving the slider stores a level and paints nothing; the repaint waits for the process
    // timer, which has to be started here. Positions run from 0 to 1 and are truncated to a level,
    // so 1 gives 255 and 0.25 gives 63.
    LevelDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display)
        : AbstractToolDialog(clock, std::move(display)) {
        slider = addSlider("Level", 0, [this](double position) { level = static_cast<int>(position * 255); });
        processTimer()->start();
    }
    // Clearing the dirty flag ends the work for this change; were it left set, the timer would
    // preview again at each interval. The level is multiplied into the three colour channels under
    // full alpha, so level 51 gives 0xFF333333.
    void applyChanges(bool) override {
        ++previews;
        workingData()->fill(0xFF000000 | 0x010101u * static_cast<std::uint32_t>(level));
        setSettingsDirty(false);
    }
    // Must stay the same formula as in applyChanges, since the tests compare its result with the
    // painted pixels.
    static std::uint32_t grey(int level) {
        return 0xFF000000 | 0x010101u * static_cast<std::uint32_t>(level);
    }

    std::shared_ptr<lumeno::components::Slider> slider;
    int level = 0;
    // Counts the calls to applyChanges, which tells a skipped preview from one that painted the
    // same grey again.
    int previews = 0;
};

// The frame as it stands, with no tool of its own.
class PlainDialog : public AbstractToolDialog {
public:
    PlainDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display)
        : AbstractToolDialog(clock, std::move(display)) {}
};

// Like the geometry tools: the outcome first, then the click feedback, by which time the host
// has removed the dialog.
class FeedbackAfterOutcomeDialog : public AbstractToolDialog {
public:
    FeedbackAfterOutcomeDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<platform::display::BitmapView> display)
        : AbstractToolDialog(clock, std::move(display)) {}
    // Whichever button is pressed applies. By the second call the dialog may have lost its place
    // on the stage and its last outside owner, so the feedback can't rely on either.
    void onButtonClicked(lumeno::components::LabelButton&) override {
        apply();
        showClickAnimation();
    }
};

// The cast is to a reference, so a part that is not a text field throws and fails the test.
QString textOf(const platform::display::DisplayObject& part) {
    return dynamic_cast<const TextField&>(part).text();
}

using ToolDialogFrame = DialogTest;

TEST_F(ToolDialogFrame, ShowsAWorkingCopyOnTheDisplayBitmapAndKeepsTheSourceUntouched) {
    // Turned off beforehand, so that finding it on afterwards shows that the dialog did it.
    display->setSmoothing(false);
    auto dialog = open<PlainDialog>();
    EXPECT_EQ(dialog->sourceData(), photo);
    EXPECT_EQ(display->bitmapData(), dialog->workingData());
    EXPECT_NE(dialog->workingData(), photo);
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo));
    EXPECT_TRUE(display->smoothing());
}

TEST_F(ToolDialogFrame, LaysOutTheDefaultBoxWithTheArtTitleAndTwoButtons) {
    auto dialog = open<PlainDialog>();
    dialog->setTitle("");
    const QString artTitle = textOf(*assets::Assets::createPart("ToolDialogAssets", "titleText"));
    EXPECT_EQ(textOf(*dialog->titleText()), artTitle);
    EXPECT_FALSE(dialog->titleText()->takesInput());
    EXPECT_FALSE(dialog->messageText()->isVisible());

    EXPECT_EQ(dialog->viewWidth(), 400);
    EXPECT_DOUBLE_EQ(dialog->bg()->width(), 400);
    EXPECT_DOUBLE_EQ(dialog->bg()->height(), 200);
    const auto& buttons = dialog->buttonContainer()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), "Discard");
    EXPECT_EQ(buttons[1]->label(), "Apply");
    EXPECT_DOUBLE_EQ(buttons[0]->x(), 0);
    EXPECT_DOUBLE_EQ(buttons[1]->x(), 100);

    dialog->setSize(300, 240);
    dialog->setTitle("Level");
    EXPECT_EQ(textOf(*dialog->titleText()), "Level");
    EXPECT_DOUBLE_EQ(dialog->moveIcon()->x(), 300 - 20 - 20);
    const auto& row = *dialog->buttonContainer();
    // Two buttons 90 wide with 10 between them make 190. Half of that left of the middle at 150,
    // and 3 more, puts the row at x = 52.
    EXPECT_DOUBLE_EQ(row.width(), 190);
    EXPECT_DOUBLE_EQ(row.x(), 150 - 95 - 3);
    EXPECT_DOUBLE_EQ(row.y(), 240 - row.height() - 20);
}

TEST_F(ToolDialogFrame, ANarrowedButtonPullsItsNeighboursAlongWhenTheRowIsLaidOutAgain) {
    auto dialog = open<PlainDialog>();
    dialog->setButtons({"<<", "Discard", "Apply"});
    // The row becomes 50 + 10 + 90 + 10 + 90 = 250 wide, so Discard starts at 60, Apply at 160,
    // and the row itself moves to 200 - 125 - 3 = 72.
    dialog->buttonContainer()->button("<<")->setWidth(50);
    dialog->positionButtons();
    EXPECT_DOUBLE_EQ(dialog->buttonContainer()->button("Discard")->x(), 60);
    EXPECT_DOUBLE_EQ(dialog->buttonContainer()->button("Apply")->x(), 160);
    EXPECT_DOUBLE_EQ(dialog->buttonContainer()->x(), 200 - 250 / 2.0 - 3);
}

// One button press and the event it should lead to. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct OutcomeCase {
    const char* name;
    QStringList buttons;
    QString pressed;
    const char* outcome;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside OutcomeCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolDialogOutcome : public DialogTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(ToolDialogOutcome, FollowsTheButtonLabelAndShowsClickFeedback) {
    const OutcomeCase& c = GetParam();
    auto dialog = open<PlainDialog>();
    dialog->setButtons(c.buttons);
    // Kept before the tap, so that the bitmap handed over can be compared by identity: an apply
    // passes on the working copy itself, not another copy, and leaves it on the display. A discard
    // carries no bitmap and puts the photo back.
    const raster::BitmapPtr working = dialog->workingData();
    tapButton(*dialog, c.pressed);

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, c.outcome);
    EXPECT_EQ(clickAnimations(*stage), 1);
    if (outcomes[0].type == ToolDialogEvent::APPLY) {
        EXPECT_EQ(outcomes[0].bitmap, working);
        EXPECT_EQ(display->bitmapData(), working);
    } else {
        EXPECT_EQ(outcomes[0].bitmap, nullptr);
        EXPECT_EQ(display->bitmapData(), photo);
    }
}

// Of the labels tried here, "Discard" alone discards; the back arrow hands over the result just as
// "Crop" and "Apply" do.
INSTANTIATE_TEST_SUITE_P(
    Labels, ToolDialogOutcome,
    testing::Values(OutcomeCase{"ApplyApplies", {"Discard", "Apply"}, "Apply", ToolDialogEvent::APPLY},
                    OutcomeCase{"DiscardDiscards", {"Discard", "Apply"}, "Discard", ToolDialogEvent::DISCARD},
                    OutcomeCase{"CropApplies", {"<<", "Discard", "Crop"}, "Crop", ToolDialogEvent::APPLY},
                    OutcomeCase{"BackArrowApplies", {"<<", "Discard", "Crop"}, "<<", ToolDialogEvent::APPLY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolDialogFrame, EnterAppliesAndEscapeDiscardsThroughTheButtons) {
    auto first = open<PlainDialog>();
    stage->pressKey(Qt::Key_Escape);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, ToolDialogEvent::DISCARD);
    EXPECT_EQ(display->bitmapData(), photo);
    // The outcome alone doesn't take the dialog away here, so it is removed by hand; otherwise the
    // next key would reach it again.
    host->removeChild(first);
    stage->pressKey(Qt::Key_Return);
    EXPECT_EQ(outcomes.size(), 1u) << "a dialog off screen hears no keys";

    auto second = open<PlainDialog>();
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so both need handling.
    // The click animations add up to two because keys give the same feedback as taps.
    stage->pressKey(Qt::Key_Enter, {}, Qt::KeypadModifier);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].type, ToolDialogEvent::APPLY);
    EXPECT_EQ(outcomes[1].bitmap, second->workingData());
    EXPECT_EQ(clickAnimations(*stage), 2);
}

TEST_F(ToolDialogFrame, ReturnInAnEditedTextFieldIsNotAnApply) {
    auto field = std::make_shared<TextField>("100");
    field->setEditable(true);
    stage->addChild(field);
    open<PlainDialog>();
    // Focus is given after the dialog has opened, so that opening it can't take the focus away
    // again.
    stage->setFocus(field.get());
    stage->pressKey(Qt::Key_Return);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(ToolDialogFrame, NoPressOnTheDialogReachesTheViewsBeneathIt) {
    int pressesBeneath = 0;
    // Listens on the dialog's parent and on the stage, the places a press would pass on its way up
    // if the dialog let it through.
    host->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++pressesBeneath; });
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++pressesBeneath; });
    auto dialog = open<LevelDialog>();
    for (const platform::display::DisplayObject* part :
         {dialog->bg().get(), dialog->titleText().get(),
          static_cast<platform::display::DisplayObject*>(dialog->moveIcon().get()),
          static_cast<platform::display::DisplayObject*>(dialog->slider.get()),
          static_cast<platform::display::DisplayObject*>(dialog->buttonContainer()->buttons()[0].get())}) {
        stage->pressPointer(centreOf(*part));
        // Released away from the pressed part, so that the press doesn't turn into a tap on the
        // Discard button.
        stage->releasePointer({1000, 700});
    }
    EXPECT_EQ(pressesBeneath, 0);
}

TEST_F(ToolDialogFrame, TheMoveHandleAsksForADragUntilTheReleaseWhereverItHappens) {
    auto dialog = open<PlainDialog>();
    std::vector<std::string> drags;
    for (const char* type : {DragEvent::START_DRAG, DragEvent::STOP_DRAG})
        dialog->addEventListener<DragEvent>(type, [&](DragEvent& event) { drags.push_back(event.type()); });

    stage->pressPointer(centreOf(*dialog->moveIcon()));
    EXPECT_EQ(dialog->moveIcon()->currentFrame(), 2);
    stage->movePointer({900, 700});
    stage->releasePointer({900, 700});
    EXPECT_EQ(dialog->moveIcon()->currentFrame(), 1);
    // A second press and release at the same spot must add nothing: the handle has stopped
    // listening for releases once its drag is over.
    tap(QPointF(900, 700));
    EXPECT_EQ(drags, (std::vector<std::string>{DragEvent::START_DRAG, DragEvent::STOP_DRAG}));
}

TEST_F(ToolDialogFrame, PreviewsAtMostOncePerIntervalAndOnlyWhenStale) {
    auto dialog = open<LevelDialog>();
    // The timer runs for a second, but without a change there is nothing to preview.
    clock.advance(1000);
    EXPECT_EQ(dialog->previews, 0) << "nothing changed yet";

    // A second of dragging reports a new position on every frame.
    const QRectF track = dialog->slider->track()->bounds(nullptr);
    stage->movePointer(track.center());
    stage->pressPointer(track.center());
    for (int frame = 0; frame < platform::motion::FrameClock::TICKS_PER_SECOND; ++frame) {
        // Alternates between a quarter and three quarters of the track, so that each frame really
        // changes the setting and previews are held back by the interval alone.
        stage->movePointer({track.left() + (frame % 2 ? 0.25 : 0.75) * track.width(), track.center().y()});
        clock.advanceTicks(1);
    }
    stage->movePointer(track.topRight());
    clock.advanceTicks(1);
    stage->releasePointer(track.topRight());
    EXPECT_GE(dialog->previews, 6);
    EXPECT_LE(dialog->previews, 7);

    // The last move may still be waiting for its turn, so one more interval passes before the
    // count is taken. The second after that must add no preview.
    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    const int afterDrag = dialog->previews;
    EXPECT_EQ(dialog->workingData()->getPixel(0, 0), LevelDialog::grey(255)) << "the last position is shown";
    clock.advance(1000);
    EXPECT_EQ(dialog->previews, afterDrag);
}

TEST_F(ToolDialogFrame, AnApplyWithinOneIntervalOfAChangeHandsOverThePreviousPreview) {
    auto dialog = open<LevelDialog>();
    slide(*dialog->slider, 1);
    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    // Sets level 51 but leaves the timer no time to paint it. Apply doesn't catch up by itself in
    // this frame, so the bitmap still shows 255 from the preview before.
    slide(*dialog->slider, 0.2);
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].bitmap->getPixel(0, 0), LevelDialog::grey(255));
}

TEST_F(ToolDialogFrame, OffScreenAStaleSettingIsNeverApplied) {
    auto dialog = open<LevelDialog>();
    slide(*dialog->slider, 1);
    // Leaving the stage drops the timer, and with it the preview that the slider had asked for.
    // The test's own pointer keeps the dialog alive to be inspected.
    host->removeChild(dialog);
    EXPECT_EQ(dialog->processTimer(), nullptr);
    clock.advance(1000);
    EXPECT_EQ(dialog->previews, 0);
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo));
}

TEST_F(ToolDialogFrame, ShowsClickFeedbackAfterTheHostRemovedAndDroppedIt) {
    auto dialog = open<FeedbackAfterOutcomeDialog>();
    std::weak_ptr<AbstractToolDialog> gone = dialog;
    // The listener captures the fixture and not the dialog; a shared pointer held in here would
    // keep the dialog alive, and the weak pointer would never expire.
    dialog->addEventListener(ToolDialogEvent::APPLY, [this](Event&) { host->removeAllChildren(); });
    // Worked out before the test gives up its pointer, since the dialog can't be asked for its
    // button afterwards.
    const QPointF apply = centreOf(*dialog->buttonContainer()->button("Apply"));
    dialog.reset();

    tap(apply);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(clickAnimations(*stage), 1);
}

} // namespace
} // namespace dialog_tests
