/*
 * Checks that a custom overlay alpha lasts only for the dialog it was set on, and that a fully
 * transparent overlay still catches presses.
 */
#include "kit/dialogs/DialogManager.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using dialogs::DialogManager;

std::shared_ptr<platform::display::Shape> box(double width, double height) {
    auto shape = std::make_shared<platform::display::Shape>();
    shape->graphics().beginFill(0x336699);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    return shape;
}

TEST(DialogManagerOverlayAlpha, HoldsForTheDialogShownAndTakesPressesUnseen) {
    platform::motion::ManualClock clock;
    auto stage = std::make_shared<platform::display::Stage>(clock);
    stage->resize(400, 300);
    auto root = std::make_shared<platform::display::Container>();
    // Covers the whole root, so the tested point would hit this shape if the overlay let presses
    // through.
    auto beneath = box(400, 300);
    root->addChild(beneath);
    stage->addChild(root);
    DialogManager::init(*root);

    DialogManager::showDialog(box(100, 50), true);
    // Set after showing, because showing a dialog puts the default alpha back, as the next one
    // proves.
    DialogManager::setOverlayAlpha(0);
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->alpha(), 0);
    EXPECT_EQ(stage->objectUnderPoint({5, 5}), DialogManager::overlay().get())
        << "nothing beneath is reached";

    DialogManager::showDialog(box(100, 50));
    EXPECT_DOUBLE_EQ(DialogManager::overlay()->alpha(), DialogManager::OVERLAY_ALPHA);
    // The manager's state is static and outlives this test's local root, so the dialog is taken
    // down before the root goes.
    DialogManager::removeDialogs();
}

} // namespace
