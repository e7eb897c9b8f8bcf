/*
 * Exercises the dialog manager through its static calls: showing, replacing, closing, centring and
 * scaling one dialog above a dimming overlay. Since the manager is not an object that a test could
 * own, the fixture hands it a fresh root through init before each test body runs. The tests then
 * read the result from the root's child list, where the order is content, overlay, dialog. Clicks
 * go through the stage, so they reach whatever is really on top at that point.
 */
#include "kit/dialogs/DialogManager.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using dialogs::DialogManager;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::Shape;

std::shared_ptr<Shape> box(double width, double height) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x336699);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    return shape;
}

// A dialog class the manager makes itself.
struct CountedDialog : Shape {
    // Counts constructions, so a test can tell whether the manager built a dialog at all.
    CountedDialog() {
        ++made;
        graphics().beginFill(0xFFFFFF);
        graphics().drawRect(0, 0, 60, 40);
        graphics().endFill();
    }
    static inline int made = 0;
};

// A 400 × 300 root whose own content fills it, on a stage of the same size.
class DialogManagerTest : public testing::Test {
protected:
    DialogManagerTest() {
        stage->resize(400, 300);
        // This content gives the root bounds of 400x300, which the manager centres in until it is
        // told a size.
        root->addChild(box(400, 300));
        stage->addChild(root);
        DialogManager::init(*root);
    }

    void tap(QPointF point) {
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    // True when the dialog is on top of the root with the overlay right below it.
    bool showsOnTop(const DisplayObject& dialog) const {
        // Three is the least possible count: the root's own content, the overlay and the dialog.
        const int count = root->numChildren();
        return count >= 3 && root->childAt(count - 1).get() == &dialog &&
               root->childAt(count - 2) == DialogManager::overlay();
    }

    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<Container> root = std::make_shared<Container>();
};

TEST_F(DialogManagerTest, ShowsOneDialogOverADimmingOverlay) {
    auto dialog = box(100, 50);
    EXPECT_EQ(DialogManager::showDialog(dialog), dialog);
    EXPECT_TRUE(showsOnTop(*dialog));
    EXPECT_TRUE(DialogManager::isShowing());
    EXPECT_FALSE(DialogManager::isLocked());
    const auto& overlay = DialogManager::overlay();
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.6);
    EXPECT_EQ(overlay->graphics().bounds(), QRectF(0, 0, 10, 10));

    // The flag locks the dialog. The box shown before is still up at this point, so this call
    // replaces it as well.
    auto made = DialogManager::showDialog<CountedDialog>(true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(showsOnTop(*made));
    EXPECT_TRUE(DialogManager::isLocked());
}

TEST_F(DialogManagerTest, NewDialogSilentlyReplacesTheShownOne) {
    auto first = box(100, 50);
    int cancelsHeard = 0;
    first->addEventListener(DialogManager::CANCEL, [&](platform::events::Event&) { ++cancelsHeard; });
    DialogManager::showDialog(first);
    auto second = box(80, 40);
    DialogManager::showDialog(second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(showsOnTop(*second));
    // Still three children: the first dialog left and the overlay was not added a second time.
    EXPECT_EQ(root->numChildren(), 3);
    // This has to be checked before the dispatch below, which the listener hears too and which
    // would raise the count.
    EXPECT_EQ(cancelsHeard, 0);
    // The replaced dialog can no longer close what is shown now.
    first->dispatchEvent(platform::events::Event(DialogManager::CANCEL));
    EXPECT_TRUE(showsOnTop(*second));
}

TEST_F(DialogManagerTest, OverlayClickClosesOnlyAnUnlockedDialog) {
    auto dialog = box(100, 50);
    DialogManager::showDialog(dialog, true);
    // The overlay is drawn only 10x10, so it must be stretched to the view before the tap near the
    // far corner can land on it. Both taps miss the dialog, which covers x 150 to 250 and y 125 to
    // 175.
    DialogManager::setSize(400, 300);
    tap({5, 5});
    tap({395, 295});
    EXPECT_TRUE(showsOnTop(*dialog));

    // Showing the same dialog again without the flag lifts the lock, so the next tap on the
    // overlay closes it.
    DialogManager::showDialog(dialog);
    tap({5, 5});
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(DialogManager::overlay()->parent(), nullptr);
    EXPECT_EQ(root->numChildren(), 1);
    // The closed dialog stays known.
    EXPECT_EQ(DialogManager::dialog(), dialog);
    EXPECT_FALSE(DialogManager::isShowing());
}

TEST_F(DialogManagerTest, DialogClosesItselfWithCancel) {
    auto dialog = box(100, 50);
    DialogManager::showDialog(dialog, true);
    // The lock concerns clicks on the overlay only; a cancel event from the dialog itself closes
    // it even while locked.
    dialog->dispatchEvent(platform::events::Event(DialogManager::CANCEL));
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(DialogManager::overlay()->parent(), nullptr);
}

TEST_F(DialogManagerTest, RemovingWithNothingShownChangesNothing) {
    DialogManager::removeDialogs();
    EXPECT_EQ(root->numChildren(), 1);
    DialogManager::showDialog(box(10, 10));
    DialogManager::removeDialogs();
    // The second call finds nothing shown and must leave the root's own content in place.
    DialogManager::removeDialogs();
    EXPECT_EQ(root->numChildren(), 1);
}

TEST_F(DialogManagerTest, CentresInTheRootsOwnBoundsBeforeTheFirstSize) {
    EXPECT_EQ(DialogManager::viewWidth(), 0);
    auto dialog = box(101, 51);
    DialogManager::showDialog(dialog);
    // The free room is 400 - 101 = 299 by 300 - 51 = 249, and each half is rounded down to 149 and
    // 124.
    EXPECT_EQ(dialog->position(), QPointF(149, 124));
}

TEST_F(DialogManagerTest, ResizeStretchesTheOverlayAndCentresWithTheScaleGivenAtShowing) {
    DialogManager::setScale(1.5);
    auto dialog = box(100, 50);
    DialogManager::showDialog(dialog);
    // Changing the scale while a dialog is up must not touch that dialog. It stays at 1.5, so it
    // measures 150x75 and lands at 450 / 2 = 225 and 425 / 2 = 212 after rounding down.
    DialogManager::setScale(2);
    DialogManager::setSize(600, 500);
    EXPECT_EQ(DialogManager::viewWidth(), 600);
    EXPECT_EQ(DialogManager::viewHeight(), 500);
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->width(), 600);
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->height(), 500);
    EXPECT_EQ(dialog->scaleX(), 1.5);
    EXPECT_EQ(dialog->position(), QPointF(225, 212));
    // The next dialog takes the scale of now, and the stored size.
    auto next = box(100, 50);
    DialogManager::showDialog(next);
    EXPECT_EQ(next->scaleY(), 2);
    // At scale 2 the dialog measures 200x100, so both sides leave 400 of room and half of that is
    // 200.
    EXPECT_EQ(next->position(), QPointF(200, 200));
}

// A width of 50.5 leaves 49.5, cut to 49 and halved to 24. A width of 101 leaves -1, which must
// give -1, whereas integer division would give 0. A dialog wider than the view therefore gets a
// negative x and sticks out on both sides.
TEST_F(DialogManagerTest, HalvingRoundsTowardsMinusInfinity) {
    struct Case {
        double dialogWidth;
        double x;
    };
    // The room is cut to a whole number first: -5.5 becomes -5, and halving -5 gives -3.
    for (const Case& c : {Case{50.5, 24}, Case{101, -1}, Case{105.5, -3}, Case{300, -100}}) {
        SCOPED_TRACE(c.dialogWidth);
        auto dialog = box(c.dialogWidth, 20);
        DialogManager::showDialog(dialog);
        DialogManager::setSize(100, 100);
        EXPECT_EQ(dialog->x(), c.x);
    }
}

// Uses no fixture, since that would supply a living root. The root here is destroyed at the end of
// the inner block, and the calls after it must cope with its absence.
TEST(DialogManagerWithoutRootTest, ShowsNothingAndMakesNothing) {
    {
        platform::display::Container root;
        DialogManager::init(root);
    }
    // The counter is static and other tests in the same process may have raised it, so it starts
    // again from zero here.
    CountedDialog::made = 0;
    EXPECT_EQ(DialogManager::showDialog(box(10, 10)), nullptr);
    EXPECT_EQ(DialogManager::showDialog<CountedDialog>(), nullptr);
    EXPECT_EQ(CountedDialog::made, 0);
    // These two calls have no result to compare; the test only requires that they return normally
    // without a root.
    DialogManager::removeDialogs();
    DialogManager::setSize(100, 100);
}

} // namespace
