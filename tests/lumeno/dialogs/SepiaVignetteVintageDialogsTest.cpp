/*
 * Tests the three tone dialogs on their own, with a manual clock and a bare display instead of the
 * whole application. The parameterised suite opens each case over a striped photo, moves sliders,
 * advances the clock past the 150 interval of the process timer and compares the working bitmap
 * with the library's own result. Apply and Discard are checked through the outcomes recorded by
 * the fixture. The tests after the suite cover what is particular to one dialog: sepia's ranges,
 * vignette at zero strength and vintage's single publication per preview.
 */
#include "DialogFixture.h"
#include "SepiaVignetteVintageCases.h"
#include "platform/display/TextField.h"

namespace dialog_tests {
namespace {

using lumeno::dialogs::AbstractToolDialog;
using lumeno::dialogs::SepiaDialog;
using lumeno::dialogs::VignetteDialog;
using lumeno::dialogs::VintageDialog;
using tone_dialogs::Parameters;
using tone_dialogs::ToneDialogCase;

// The dialog exposes its title as a more general display object, so it is cast to reach the text;
// a title of another type throws.
QString titleOf(const AbstractToolDialog& dialog) {
    return dynamic_cast<const platform::display::TextField&>(*dialog.titleText()).text();
}

// Large enough that the default vignette reaches the corners.
constexpr int PHOTO_WIDTH = 240;
constexpr int PHOTO_HEIGHT = 180;

class ToneDialogs : public DialogTest, public testing::WithParamInterface<ToneDialogCase> {
protected:
    // Replaces the fixture's photo and puts it on the display before a dialog is built, because
    // the dialog takes its source from there.
    ToneDialogs() {
        photo = stripes(PHOTO_WIDTH, PHOTO_HEIGHT);
        display->setBitmapData(photo);
    }

    // Listeners are attached before the dialog joins the host, so nothing it reports from then on
    // is missed. Expects the display to hold the photo already.
    std::shared_ptr<AbstractToolDialog> openCase() {
        std::shared_ptr<AbstractToolDialog> dialog = GetParam().build(clock, display);
        listen(*dialog);
        host->addChild(dialog);
        return dialog;
    }
};

TEST_P(ToneDialogs, TakeTheirSizeTitleAndSliderRows) {
    const ToneDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = openCase();
    EXPECT_EQ(titleOf(*dialog), c.title);
    EXPECT_EQ(dialog->viewWidth(), c.width);
    EXPECT_EQ(dialog->viewHeight(), c.height);
    EXPECT_TRUE(dialog->processTimer()->isRunning());
    EXPECT_DOUBLE_EQ(dialog->processTimer()->interval(), 150);
    EXPECT_EQ(c.parameters(*dialog), c.defaults);

    const tone_dialogs::Sliders sliders = c.sliders(*dialog);
    // Asserted rather than expected, because the loop indexes labels, defaults and rows by slider
    // number.
    ASSERT_EQ(sliders.size(), c.labels.size());
    // Running position for stacked rows: each slider starts 10 below the end of the one before.
    // Cases with fixed rows ignore it.
    double y = AbstractToolDialog::FIRST_SLIDER_Y;
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sliders[i]->leftLabel()->text(), c.labels[i]);
        EXPECT_DOUBLE_EQ(sliders[i]->sliderPosition(), c.defaults[i]);
        EXPECT_DOUBLE_EQ(sliders[i]->x(), 10);
        EXPECT_DOUBLE_EQ(sliders[i]->y(), c.rowsY.empty() ? y : c.rowsY[i]);
        // The track is 30 narrower than the dialog, so a width of 300 gives 270.
        EXPECT_DOUBLE_EQ(sliders[i]->track()->width(), c.width - 30);
        y += sliders[i]->height() + 10;
    }
    // The last slider stays clear of the button row.
    EXPECT_LE(sliders.back()->bounds(dialog.get()).bottom(), dialog->buttonContainer()->y());
}

TEST_P(ToneDialogs, AreWiderOnATablet) {
    const ToneDialogCase& c = GetParam();
    // Must come before openCase, so that the dialog is built for the larger screen. Only the width
    // is expected to change, with the tracks growing along: 500 gives 470.
    useScreen({1024, 600}, 170);
    std::shared_ptr<AbstractToolDialog> dialog = openCase();
    EXPECT_EQ(dialog->viewWidth(), c.tabletWidth);
    EXPECT_EQ(dialog->viewHeight(), c.height);
    for (const auto& slider : c.sliders(*dialog))
        EXPECT_DOUBLE_EQ(slider->track()->width(), c.tabletWidth - 30);
}

TEST_P(ToneDialogs, ShowTheirDefaultToneBeforeAnySliderMoves) {
    const ToneDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = openCase();
    const raster::BitmapPtr toned = c.expected(*photo, c.defaults);
    // Without a visible difference the later comparisons would pass even if no preview ever ran.
    ASSERT_FALSE(samePixels(*toned, *photo)) << "the fixture must show the tone";
    EXPECT_EQ(display->bitmapData(), dialog->workingData());
    if (!c.previewsAtOnce) {
        EXPECT_TRUE(dialog->settingsDirty());
        // 140 stays short of the 150 interval and the further 20 brings the total to 160, so
        // exactly one tick falls between the two checks.
        clock.advance(140);
        EXPECT_TRUE(samePixels(*dialog->workingData(), *photo)) << "not before the first tick";
        clock.advance(20);
    }
    EXPECT_FALSE(dialog->settingsDirty());
    EXPECT_TRUE(samePixels(*dialog->workingData(), *toned));
    EXPECT_TRUE(samePixels(*photo, *stripes(PHOTO_WIDTH, PHOTO_HEIGHT))) << "the source stays untouched";
}

TEST_P(ToneDialogs, EachSliderDrivesItsOwnParameterAndThePreviewStartsFromTheSource) {
    const ToneDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = openCase();
    const tone_dialogs::Sliders sliders = c.sliders(*dialog);
    // Changes add up over the loop. For sepia the expected values go from {0.3, 0.35, 0.65} to {1,
    // 0.35, 0.65}, then {1, 1, 0.65}, then {1, 1, 1}.
    Parameters expected = c.defaults;
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        SCOPED_TRACE(i);
        expected[i] = 1;
        slide(*sliders[i], 1);
        clock.advance(160);
        EXPECT_EQ(c.parameters(*dialog), expected);
        // The reference is computed afresh from the photo, so a dialog that toned its previous
        // preview again would differ from the second slider on.
        EXPECT_TRUE(samePixels(*dialog->workingData(), *c.expected(*photo, expected)));
    }
}

TEST_P(ToneDialogs, ApplyHandsOverTheLastPreviewAndDiscardShowsTheSource) {
    const ToneDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = openCase();
    clock.advance(160);
    // A copy, because the working bitmap itself is handed over on Apply and a late preview would
    // change it along with any plain reference.
    const raster::BitmapPtr preview = dialog->workingData()->clone();
    // The clock is not advanced after this move, so no tick renders it before Apply.
    slide(*c.sliders(*dialog)[0], 0);
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "apply");
    EXPECT_EQ(outcomes[0].bitmap, dialog->workingData());
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *preview)) << "the last change came too late";

    // Takes the first dialog away and puts the plain photo back, so the second one opens on the
    // source and not on the applied preview.
    host->removeAllChildren();
    display->setBitmapData(photo);
    auto second = openCase();
    clock.advance(160);
    tapButton(*second, "Discard");
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].type, "discard");
    // Compares pointers: Discard has to bring back the very bitmap, not an equal copy.
    EXPECT_EQ(display->bitmapData(), photo);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToneDialogs, testing::ValuesIn(tone_dialogs::toneDialogCases()),
                         tone_dialogs::caseName);

using fixtures::green;
using fixtures::red;

using AdvancedSepia = DialogTest;

TEST_F(AdvancedSepia, ColorAndOffsetSpanTheirWholeRanges) {
    auto dialog = open<SepiaDialog>();
    // Sets both sliders, lets one tick pass and samples a single fixed pixel, so two calls differ
    // only by the slider positions.
    auto greyAt = [&](double color, double offset) {
        slide(*dialog->colorSlider(), color);
        slide(*dialog->offsetSlider(), offset);
        clock.advance(160);
        return dialog->workingData()->getPixel(0, 5);
    };
    const std::uint32_t least = greyAt(0, 0);
    const std::uint32_t most = greyAt(1, 1);
    // Differences between the two extremes are checked instead of absolute colours. A slider that
    // reached only part of its range would shrink the 60 in red or the 100 in green.
    EXPECT_EQ(red(most) - red(least), 60);
    EXPECT_EQ(green(most) - green(least), 100);
}

using AdvancedVignette = DialogTest;

TEST_F(AdvancedVignette, NoStrengthLeavesThePhotoAsItWas) {
    // A single flat colour, so darkening in any spot shows up as a pixel difference.
    photo = std::make_shared<raster::BitmapData>(1200, 900, false, 0xFF907050);
    display->setBitmapData(photo);
    auto dialog = open<VignetteDialog>();
    clock.advance(160);
    // Proves that the default strength has an effect here; otherwise the equality at strength 0
    // would say nothing.
    ASSERT_FALSE(samePixels(*dialog->workingData(), *photo)) << "corners darkened by default";
    slide(*dialog->strengthSlider(), 0);
    clock.advance(160);
    EXPECT_DOUBLE_EQ(dialog->strength(), 0);
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo));
}

using VintagePhoto = DialogTest;

TEST_F(VintagePhoto, PublishesEachPreviewToTheDisplayOnce) {
    auto dialog = open<VintageDialog>();
    // Read after opening, so the preview made at once on opening is already counted. The 160 below
    // covers one tick, which may raise the version by one and no more.
    const std::uint64_t before = dialog->workingData()->version();
    slide(*dialog->ageSlider(), 1);
    clock.advance(160);
    EXPECT_EQ(dialog->workingData()->version(), before + 1);
}

} // namespace
} // namespace dialog_tests
