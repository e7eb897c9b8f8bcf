/*
 * Checks the rotation dialog against an image component whose picture it changes while it is open.
 * Each button step puts a new picture into the image, Apply hands that picture over as an outcome,
 * and Discard puts the source back. Turns are counted in quarters and made afresh from the source,
 * whereas flips and mirrors change the picture on show, so a turn drops the flips made before it.
 * Expected pictures are built from the source with the image processing functions.
 */
#include "lumeno/dialogs/RotationDialog.h"
#include "DialogFixture.h"
#include "kit/components/Image.h"
#include "picture/utils/ImageProcessing.h"

#include <functional>

namespace dialog_tests {
namespace {

using lumeno::dialogs::RotationDialog;
using utils::ImageProcessing;

// A 400 × 300 photo in an image component boxed to the 1024 × 768 window: shown at its largest
// scale, 2, as 800 × 600.
class Rotation : public DialogTest {
protected:
    // The window would allow a scale of 2.56 both ways (1024 / 400 and 768 / 300), so it is the
    // limit of 2 that decides the opening size.
    Rotation() {
        stage->addChildAt(image, 0);
        image->setClipEdges(false);
        image->setSize(stage->stageWidth(), stage->stageHeight());
        image->setBitmapData(rotationPhoto);
    }

    std::shared_ptr<RotationDialog> openRotation() {
        auto dialog = std::make_shared<RotationDialog>(clock, image);
        listen(*dialog);
        host->addChild(dialog);
        return dialog;
    }

    // Presses the button for one letter of a step string; a letter without a case does nothing.
    void press(const RotationDialog& dialog, char step) {
        switch (step) {
        case 'L':
            tap(*dialog.rotateLeftButton());
            break;
        case 'R':
            tap(*dialog.rotateRightButton());
            break;
        case 'F':
            tap(*dialog.flipButton());
            break;
        case 'M':
            tap(*dialog.mirrorButton());
            break;
        }
    }

    // The size on screen is the bitmap's pixels times the scale the image component gave it, as in
    // 400 × 2 by 300 × 2.
    QSizeF shownSize() const {
        const auto& shown = *image->bitmap();
        return {shown.bitmapData()->width() * shown.scaleX(), shown.bitmapData()->height() * shown.scaleY()};
    }

    raster::BitmapPtr rotationPhoto = fixtures::positionBitmap(400, 300, false);
    std::shared_ptr<components::Image> image = std::make_shared<components::Image>();
};

raster::BitmapPtr turned(int quarterTurns, const raster::BitmapData& source) {
    return ImageProcessing::rotateBy90(quarterTurns, source);
}
// Turns first and flips second. This matches a dialog in which the flip follows the last turn, and
// the other order would give a different picture for odd quarter turns.
raster::BitmapPtr turnedAndFlipped(int quarterTurns, const raster::BitmapData& source, bool flip,
                                   bool mirror) {
    raster::BitmapPtr result = turned(quarterTurns, source);
    ImageProcessing::flipBitmap(*result, flip, mirror);
    return result;
}

// The count is the number of quarter turns to the right, kept from 0 to 3: one left turn gives 3,
// and "LRR" gives 3 + 1 + 1 = 5, which wraps to 1.
struct StepCase {
    const char* steps; // L, R: rotate left, right; F: flip; M: mirror
    int rotateCount;
    std::function<raster::BitmapPtr(const raster::BitmapData&)> expected;
};

// "MR" ends as a plain right turn because the turn starts again from the source, while "RM" keeps
// its mirror. "FM" equals a half turn in its pixels, yet its count stays 0 since no rotate button
// was pressed.
TEST_F(Rotation, TurnsStartFromTheSourceAndFlipsActOnThePictureShown) {
    const StepCase cases[] = {
        {"RRRR", 0, [](const raster::BitmapData& s) { return turned(0, s); }},
        {"L", 3, [](const raster::BitmapData& s) { return turned(3, s); }},
        {"LRR", 1, [](const raster::BitmapData& s) { return turned(1, s); }},
        {"MR", 1, [](const raster::BitmapData& s) { return turned(1, s); }},
        {"RM", 1, [](const raster::BitmapData& s) { return turnedAndFlipped(1, s, false, true); }},
        {"LF", 3, [](const raster::BitmapData& s) { return turnedAndFlipped(3, s, true, false); }},
        {"FF", 0, [](const raster::BitmapData& s) { return turned(0, s); }},
        {"MM", 0, [](const raster::BitmapData& s) { return turned(0, s); }},
        {"FM", 0, [](const raster::BitmapData& s) { return turned(2, s); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.steps);
        // The case before left its turned picture in the image, so the source goes back in before
        // the next dialog opens on it.
        image->setBitmapData(rotationPhoto);
        outcomes.clear();
        auto dialog = openRotation();
        for (const char* step = c.steps; *step; ++step)
            press(*dialog, *step);
        EXPECT_EQ(dialog->rotateCount(), c.rotateCount);
        // Compares pointers: the image shows the dialog's own picture, and Apply hands over that
        // same object.
        EXPECT_EQ(image->bitmapData(), dialog->rotatedData());
        tapButton(*dialog, "Apply");
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].type, "apply");
        EXPECT_EQ(outcomes[0].bitmap, dialog->rotatedData());
        EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *c.expected(*rotationPhoto)));
        host->removeChild(*dialog);
    }
}

TEST_F(Rotation, EachStepIsShownWholeInTheWindowWithFeedback) {
    auto dialog = openRotation();
    press(*dialog, 'R');
    ASSERT_EQ(image->bitmapData()->width(), 300);
    // The turned picture is 300 × 400, so the height now limits the scale: 768 / 400 = 1.92, and
    // 300 × 1.92 = 576.
    EXPECT_EQ(shownSize(), QSizeF(576, 768)) << "re-fitted to the window once width and height swap";
    EXPECT_DOUBLE_EQ(image->bitmap()->x(), 1024 / 2 - 576 / 2);
    EXPECT_EQ(clickAnimations(*stage), 1);
    press(*dialog, 'F');
    EXPECT_EQ(shownSize(), QSizeF(576, 768));
    EXPECT_EQ(clickAnimations(*stage), 2);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(Rotation, ClicksOffTheArtButtonsMakeNoStep) {
    auto dialog = openRotation();
    const raster::BitmapPtr shown = image->bitmapData();
    tap(*dialog->titleText());
    tap(dialog->bg()->localToGlobal({5, 5}));
    tap(dialog->art()->localToGlobal({93, 81})); // between the four buttons
    EXPECT_EQ(dialog->rotateCount(), 0);
    EXPECT_EQ(image->bitmapData(), shown);
    EXPECT_EQ(clickAnimations(*stage), 0);
}

TEST_F(Rotation, ApplyWithoutAStepHandsOverAnUnchangedCopy) {
    auto dialog = openRotation();
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    // The bitmap handed over is a separate object even when nothing was changed, so the receiver
    // does not share the source.
    EXPECT_NE(outcomes[0].bitmap, rotationPhoto);
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *rotationPhoto));
}

TEST_F(Rotation, DiscardAfterStepsShowsTheVerySourceFittedAsBefore) {
    auto dialog = openRotation();
    press(*dialog, 'L');
    press(*dialog, 'M');
    tapButton(*dialog, "Discard");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "discard");
    // The same object must return, not a picture turned back to look like it.
    EXPECT_EQ(image->bitmapData(), rotationPhoto);
    EXPECT_EQ(shownSize(), QSizeF(800, 600));
    // Two steps and the press on Discard make three animations.
    EXPECT_EQ(clickAnimations(*stage), 3);
}

TEST_F(Rotation, TheArtStandsCentredBelowTheTitle) {
    auto dialog = openRotation();
    EXPECT_EQ(dialog->viewWidth(), 230);
    EXPECT_EQ(dialog->viewHeight(), 310);
    EXPECT_DOUBLE_EQ(dialog->art()->x(), 115 - dialog->art()->width() / 2);
    EXPECT_DOUBLE_EQ(dialog->art()->y(), 60);
    // A new width must move the art too: half of 300 is 150, where half of the opening width of
    // 230 was 115.
    dialog->setSize(300, 310);
    EXPECT_DOUBLE_EQ(dialog->art()->x(), 150 - dialog->art()->width() / 2);
}

} // namespace
} // namespace dialog_tests
