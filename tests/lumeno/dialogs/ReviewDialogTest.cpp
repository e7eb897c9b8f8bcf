/*
 * Checks the review prompt first by itself, for its layout and the events its buttons raise, and
 * then in the whole application, for what an answer leads to. Agreement raises a confirm event and
 * then a cancel event, while refusal raises the cancel alone. In the application a mediator
 * attached to the shown prompt turns the confirmation into an opened link, and the cancel closes
 * the prompt. The mediator must go when its prompt closes or is replaced.
 */
#include "lumeno/dialogs/ReviewDialog.h"
#include "kit/dialogs/DialogManager.h"
#include "kit/lib/dialogs/events/DialogEvent.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/events/CommandEvent.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using dialogs::DialogManager;
using lumeno::dialogs::ReviewDialog;
using ConfirmEvent = lib::dialogs::events::DialogEvent;

// Bounds taken against null are in stage coordinates, which is what the pointer calls expect. The
// label must name an existing button, since the result is dereferenced unchecked.
QPointF centreOfButton(const ReviewDialog& dialog, const char* label) {
    return dialog.buttonRow()->button(QString::fromUtf8(label))->bounds(nullptr).center();
}

TEST(ReviewDialogTest, TwoWideButtonsCentredAtTheFootOfTheArt) {
    ReviewDialog dialog;
    const auto& buttons = dialog.buttonRow()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), "Sure");
    EXPECT_EQ(buttons[1]->label(), "No Thanks");
    EXPECT_NEAR(buttons[0]->width(), 150, 1e-9);
    EXPECT_NEAR(buttons[1]->x(), 160, 1e-9);

    const auto& art = dialog.art();
    ASSERT_GT(art->width(), 310);
    const auto& row = dialog.buttonRow();
    // The second button starts at 160 and is 150 wide, so the row spans 310 and half of it is 155.
    // The further 3 shifts the row slightly left of the exact centre.
    EXPECT_NEAR(row->x(), art->width() / 2 - 155 - 3, 1e-9);
    EXPECT_NEAR(row->y() + row->height(), art->height() - 20, 1e-9);
    EXPECT_EQ(dialog.viewWidth(), static_cast<int>(art->width()));
    EXPECT_EQ(dialog.viewHeight(), static_cast<int>(art->height()));
}

TEST(ReviewDialogTest, AgreementConfirmsBeforeAskingToCloseAndRefusalOnlyAsks) {
    struct Case {
        const char* button;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Sure", {"confirm", "cancel"}},
        {"No Thanks", {"cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        platform::motion::ManualClock clock;
        platform::display::Stage stage(clock);
        stage.resize(800, 600);
        auto dialog = std::make_shared<ReviewDialog>();
        stage.addChild(dialog);
        // Both listeners write to this one list, so the comparison checks the order of the events
        // as well as their presence.
        std::vector<std::string> heard;
        dialog->addEventListener<ConfirmEvent>(ConfirmEvent::CONFIRM,
                                               [&](ConfirmEvent& event) { heard.push_back(event.type()); });
        dialog->addEventListener(DialogManager::CANCEL,
                                 [&](platform::events::Event& event) { heard.push_back(event.type()); });
        const QPointF point = centreOfButton(*dialog, c.button);
        stage.movePointer(point);
        stage.pressPointer(point);
        stage.releasePointer(point);
        EXPECT_EQ(heard, c.events);
    }
}

// The prompt in the real application, shown the way the export shows it.
class ReviewPrompt : public testing::Test {
protected:
    ReviewPrompt() { h.clock.advance(2000); }
    // The dialog manager is used through static calls, so a prompt left open would outlast the
    // test unless it is removed here.
    ~ReviewPrompt() override { DialogManager::removeDialogs(); }

    std::shared_ptr<ReviewDialog> show() { return DialogManager::showDialog<ReviewDialog>(); }
    bool mediated(const ReviewDialog& dialog) {
        return h.app->mainContext().mediatorMap()->hasMediator(dialog);
    }

    AppHarness h;
};

TEST_F(ReviewPrompt, EachAnswerClosesThePromptAndOnlyAgreementOpensAStore) {
    struct Case {
        const char* answer;
        std::size_t links;
    };
    // The overlay is shown unlocked, so a tap beside the prompt closes it too.
    const Case cases[] = {{"Sure", 1}, {"No Thanks", 0}, {"overlay", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The application is shared by all the cases, so the links and the model's values are set
        // afresh before each answer. Showing the prompt must then turn reviewPrompt on, and no
        // answer may change it or the save count.
        h.links->links.clear();
        h.model().saveCount = 3;
        h.model().reviewPrompt = false;
        auto dialog = show();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(h.model().reviewPrompt);

        // The point (4, 4) is in the corner of the stage, on the overlay and clear of the prompt.
        h.tap(std::string(c.answer) == "overlay" ? QPointF(4, 4) : centreOfButton(*dialog, c.answer));
        EXPECT_FALSE(DialogManager::isShowing());
        EXPECT_EQ(h.links->links.size(), c.links);
        EXPECT_TRUE(h.model().reviewPrompt);
        EXPECT_EQ(h.model().saveCount, 3);
    }
}

TEST_F(ReviewPrompt, EveryPromptGetsItsOwnMediatorThatGoesWithIt) {
    auto first = show();
    ASSERT_TRUE(first);
    EXPECT_TRUE(mediated(*first));
    // The test's own pointer keeps the closed prompt alive, so that it can still be asked about
    // its mediator and dispatch an event.
    h.tap(centreOfButton(*first, ReviewDialog::NO_THANKS));
    EXPECT_FALSE(mediated(*first));
    // Its listener went with it: the closed prompt's agreement reaches no store.
    first->dispatchEvent(ConfirmEvent(ConfirmEvent::CONFIRM));
    EXPECT_TRUE(h.links->links.empty());

    auto second = show();
    // The first prompt is still held here, so its address cannot be reused and the comparison does
    // prove a new object.
    ASSERT_NE(second, first);
    EXPECT_TRUE(mediated(*second));
    // A prompt replaced by another loses its mediator as well.
    auto third = show();
    EXPECT_FALSE(mediated(*second));
    EXPECT_TRUE(mediated(*third));

    h.tap(centreOfButton(*third, ReviewDialog::SURE));
    EXPECT_FALSE(mediated(*third));
    EXPECT_EQ(h.links->links.size(), 1u);
}

TEST_F(ReviewPrompt, ADialogShownOnAgreementStaysOpen) {
    // Held weakly so that the test can see the prompt destroyed. The pointer locked for the tap
    // lives until that statement ends, which keeps the prompt alive while its button is handled.
    std::weak_ptr<ReviewDialog> prompt = show();
    std::shared_ptr<platform::display::DisplayObject> message;
    h.app->mainContext().bus().addEventListener(
        lumeno::events::CommandEvent::REVIEW_APP, [&](platform::events::Event&) {
            message = DialogManager::showDialog<lumeno::dialogs::SimpleDialog>();
        });
    // The confirm event comes before the cancel, so the message is already showing when the prompt
    // asks to close. That request must take away the prompt and leave the message.
    h.tap(centreOfButton(*prompt.lock(), ReviewDialog::SURE));
    EXPECT_TRUE(prompt.expired());
    ASSERT_TRUE(message);
    EXPECT_EQ(DialogManager::dialog(), message);
    EXPECT_TRUE(DialogManager::isShowing());
    EXPECT_EQ(h.links->links.size(), 1u);
}

} // namespace
