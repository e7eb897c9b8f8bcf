/*
 * Tests the crop dialog alone against a real image view, without the application around it. The
 * fixture fits a photo into the view first, because the dialog takes its crop window from what the
 * view shows. Opening switches the view to crop mode, and a tap on Apply or Discard switches it
 * back and raises one event, which the listener stores in the outcomes the tests read.
 */
#include "lumeno/dialogs/CropToolDialog.h"
#include "DialogFixture.h"
#include "lumeno/view/ImageView.h"
#include "platform/display/TextField.h"

namespace dialog_tests {
namespace {

using lumeno::dialogs::CropToolDialog;
using lumeno::view::ImageView;

// A 200 × 150 photo filling a 400 × 300 image view at scale 2, so the crop window starts at
// (35, 35) to (365, 265) in view units: photo pixels (17, 17) sized 165 × 115.
class CropDialog : public DialogTest {
protected:
    CropDialog() {
        // The host is already on the stage, so index 0 puts the view beneath it and the dialog's
        // buttons stay on top for taps.
        stage->addChildAt(imageView, 0);
        imageView->setSize(400, 300);
        imageView->setBitmapData(cropPhoto);
    }

    // Stands in for the base fixture's open, which would pass its plain bitmap display where this
    // dialog is given the image view. Listening starts before the dialog joins the stage.
    std::shared_ptr<CropToolDialog> openCrop() {
        auto dialog = std::make_shared<CropToolDialog>(clock, imageView);
        listen(*dialog);
        host->addChild(dialog);
        return dialog;
    }

    raster::BitmapPtr cropPhoto = fixtures::positionBitmap(200, 150, true);
    std::shared_ptr<ImageView> imageView = std::make_shared<ImageView>();
};

TEST_F(CropDialog, OpensWithTheTipOverTheImageViewInCropModeAtZoomOne) {
    // Starts away from 1, so the zoom check below shows a real reset.
    imageView->setZoom(2.5);
    auto dialog = openCrop();
    EXPECT_EQ(imageView->mode(), ImageView::CROP_MODE);
    EXPECT_DOUBLE_EQ(imageView->zoom(), 1);
    EXPECT_FALSE(imageView->zoomEnabled());
    EXPECT_EQ(dynamic_cast<platform::display::TextField&>(*dialog->titleText()).text(), "Crop");
    EXPECT_TRUE(dialog->messageText()->isVisible());
    EXPECT_EQ(dynamic_cast<platform::display::TextField&>(*dialog->messageText()).text(),
              "TIP: For Print purposes, aim for an aspect ratio of 1.5 (or 0.66 in Portrait)");
    EXPECT_EQ(dialog->viewWidth(), 360);
    EXPECT_EQ(dialog->viewHeight(), 160);
    EXPECT_EQ(imageView->bitmap()->bitmapData(), dialog->workingData());
}

TEST_F(CropDialog, ApplyHandsOverANewPictureOfTheWindowsPixels) {
    // A copy of the pixels taken before the dialog opens, to show up any later write to the
    // source.
    const raster::BitmapPtr before = cropPhoto->clone();
    auto dialog = openCrop();
    tapButton(*dialog, "Apply");

    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
    EXPECT_TRUE(imageView->zoomEnabled());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "apply");
    const raster::BitmapData& cropped = *outcomes[0].bitmap;
    ASSERT_EQ(cropped.width(), 165);
    ASSERT_EQ(cropped.height(), 115);
    bool copied = true;
    // Crop pixel (0, 0) must match photo pixel (17, 17), and the last one, (164, 114), must match
    // (181, 131).
    for (int y = 0; y < cropped.height(); ++y)
        for (int x = 0; x < cropped.width(); ++x)
            copied = copied && cropped.getPixel(x, y) == cropPhoto->getPixel(x + 17, y + 17);
    EXPECT_TRUE(copied) << "colour and alpha unchanged, from the window's offset";
    EXPECT_TRUE(samePixels(*cropPhoto, *before));
    EXPECT_TRUE(samePixels(*dialog->workingData(), *before)) << "the photo on display never changed";
    EXPECT_EQ(clickAnimations(*stage), 1);
}

TEST_F(CropDialog, DiscardShowsTheVerySourceAgainInNormalMode) {
    auto dialog = openCrop();
    tapButton(*dialog, "Discard");
    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "discard");
    // Compares pointers: the source itself is back, not the dialog's working copy.
    EXPECT_EQ(imageView->bitmapData(), cropPhoto);
    EXPECT_EQ(clickAnimations(*stage), 1);
}

} // namespace
} // namespace dialog_tests
