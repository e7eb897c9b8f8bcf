/*
 * Runs the colour and sharpness tools the way a user would: move a slider or tap a toggle, let the
 * clock pass, press a button, then compare pixels with the photo. What the slider dialogs have in
 * common, their size, title and stacked sliders, is checked from one table of cases. The tests
 * after it cover what each tool computes and when. Brightness and colour wait for their timer,
 * sharpness also catches up when a button is pressed, and the channels dialog repaints at each tap
 * with no timer running.
 */
#include "DialogFixture.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/ChannelsDialog.h"
#include "lumeno/dialogs/ColorDialog.h"
#include "lumeno/dialogs/SharpnessDialog.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

#include <functional>

namespace dialog_tests {
namespace {

using lumeno::components::Slider;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::dialogs::BrightnessDialog;
using lumeno::dialogs::ChannelsDialog;
using lumeno::dialogs::ColorDialog;
using lumeno::dialogs::SharpnessDialog;
using lumeno::events::ToolDialogEvent;

using fixtures::alpha;
using fixtures::blue;
using fixtures::green;
using fixtures::red;

QString titleOf(const AbstractToolDialog& dialog) {
    return dynamic_cast<const platform::display::TextField&>(*dialog.titleText()).text();
}

// Each slider dialog as the host builds it, with its sliders in stacking order.
struct SliderDialogCase {
    const char* name;
    // Takes the fixture as an argument because the table of cases is built before a fixture
    // exists.
    std::function<std::shared_ptr<AbstractToolDialog>(DialogTest&)> open;
    // Has to return the sliders from top to bottom, since positions and the expected y values are
    // matched to them by index.
    std::function<std::vector<std::shared_ptr<Slider>>(const AbstractToolDialog&)> sliders;
    QString title;
    int width;
    int tabletWidth;
    int height;
    // Where each slider stands when the dialog opens, from 0 to 1.
    std::vector<double> positions;
};

void PrintTo(const SliderDialogCase& c, std::ostream* os) {
    *os << c.name;
}

class SliderDialogs : public DialogTest, public testing::WithParamInterface<SliderDialogCase> {
public:
    // The downcast is valid only for a fixture that really is a SliderDialogs, which holds because
    // the tests pass themselves. Being static, it can be stored in the table like a plain
    // function.
    template <class Dialog> static std::shared_ptr<AbstractToolDialog> opener(DialogTest& test) {
        return static_cast<SliderDialogs&>(test).open<Dialog>();
    }
};

TEST_P(SliderDialogs, TakeTheirSizeTitleAndStackedSliders) {
    const SliderDialogCase& c = GetParam();
    std::shared_ptr<AbstractToolDialog> dialog = c.open(*this);
    EXPECT_EQ(titleOf(*dialog), c.title);
    EXPECT_EQ(dialog->viewWidth(), c.width);
    EXPECT_EQ(dialog->viewHeight(), c.height);
    EXPECT_TRUE(dialog->processTimer()->isRunning());

    const std::vector<std::shared_ptr<Slider>> sliders = c.sliders(*dialog);
    ASSERT_EQ(sliders.size(), c.positions.size());
    // Each slider sits 10 below the end of the one before it, so y is carried along from the
    // measured heights. The tracks are 30 narrower than the dialog: 270 in one of 300.
    double y = AbstractToolDialog::FIRST_SLIDER_Y;
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(sliders[i]->x(), 10);
        EXPECT_DOUBLE_EQ(sliders[i]->y(), y);
        EXPECT_DOUBLE_EQ(sliders[i]->track()->width(), c.width - 30);
        EXPECT_DOUBLE_EQ(sliders[i]->sliderPosition(), c.positions[i]);
        y += sliders[i]->height() + 10;
    }
}

TEST_P(SliderDialogs, AreWiderOnATablet) {
    const SliderDialogCase& c = GetParam();
    // Comes before the dialog is opened, so that the screen is already a tablet's when the dialog
    // picks its width.
    useScreen({1024, 600}, 170);
    std::shared_ptr<AbstractToolDialog> dialog = c.open(*this);
    EXPECT_EQ(dialog->viewWidth(), c.tabletWidth);
    EXPECT_DOUBLE_EQ(c.sliders(*dialog)[0]->track()->width(), c.tabletWidth - 30);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SliderDialogs,
    testing::Values(SliderDialogCase{"Brightness",
                                     SliderDialogs::opener<BrightnessDialog>,
                                     [](const AbstractToolDialog& d) {
                                         const auto& b = dynamic_cast<const BrightnessDialog&>(d);
                                         return std::vector{b.brightnessSlider(), b.contrastSlider()};
                                     },
                                     "Brightness / Contrast",
                                     300,
                                     500,
                                     240,
                                     {0.5, 0.5}},
                    SliderDialogCase{"Color",
                                     SliderDialogs::opener<ColorDialog>,
                                     [](const AbstractToolDialog& d) {
                                         // Saturation opens in the middle but hue at 0, as the
                                         // positions of this case say: both ends of the hue range
                                         // leave the colours alone.
                                         const auto& c = dynamic_cast<const ColorDialog&>(d);
                                         return std::vector{c.saturationSlider(), c.hueSlider()};
                                     },
                                     "Color",
                                     300,
                                     500,
                                     240,
                                     {0.5, 0}},
                    SliderDialogCase{"Sharpness",
                                     SliderDialogs::opener<SharpnessDialog>,
                                     [](const AbstractToolDialog& d) {
                                         return std::vector{
                                             dynamic_cast<const SharpnessDialog&>(d).sharpnessSlider()};
                                     },
                                     "Blur / Sharpen",
                                     360,
                                     500,
                                     180,
                                     {0.5}}),
    [](const testing::TestParamInfo<SliderDialogCase>& info) { return info.param.name; });

using BrightnessContrast = DialogTest;

TEST_F(BrightnessContrast, ApplyingAtOnceHandsOverAnUnchangedCopy) {
    auto dialog = open<BrightnessDialog>();
    // A whole second passes so that a preview, if one were due, would have been made. With no
    // slider moved, the bitmap handed over is a different object with the same pixels.
    clock.advance(1000);
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].bitmap, photo);
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *photo));
}

TEST_F(BrightnessContrast, MapsTheBrightnessSliderTruncatingTowardZero) {
    auto dialog = open<BrightnessDialog>();
    // The negative side is where truncating toward zero and rounding down differ; a switch to
    // rounding down would show here first.
    slide(*dialog->brightnessSlider(), 0.3);
    EXPECT_EQ(dialog->brightness(), -12);
    slide(*dialog->brightnessSlider(), 0.7);
    EXPECT_EQ(dialog->brightness(), 37);
    // Each setting stays unset until its own slider moves, so a tool can leave out the step that
    // was not asked for.
    EXPECT_FALSE(dialog->contrast());

    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    // The pixel starts as 0x607080, and each channel gains 37: 96 becomes 133, 112 becomes 149 and
    // 128 becomes 165, which together make 0xFF8595A5. No preview ran for the first setting, since
    // the clock stood still between the two slides.
    const std::uint32_t grey = dialog->workingData()->getPixel(0, 5);
    EXPECT_EQ(grey, 0xFF000000u | (0x60 + 37) << 16 | (0x70 + 37) << 8 | (0x80 + 37));
    EXPECT_TRUE(samePixels(*photo, *stripes())) << "the source stays untouched";
}

TEST_F(BrightnessContrast, TheContrastAloneLeavesTheBrightnessOut) {
    auto dialog = open<BrightnessDialog>();
    slide(*dialog->contrastSlider(), 1);
    EXPECT_FALSE(dialog->brightness());
    EXPECT_DOUBLE_EQ(*dialog->contrast(), 1);
    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    // v + 1·(v − 128) for each channel of 0x607080.
    EXPECT_EQ(dialog->workingData()->getPixel(0, 5), 0xFF406080u);
}

using ColorBalance = DialogTest;

TEST_F(ColorBalance, NoSaturationTurnsThePhotoGrey) {
    auto dialog = open<ColorDialog>();
    slide(*dialog->saturationSlider(), 0);
    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    EXPECT_DOUBLE_EQ(*dialog->saturation(), 0);
    EXPECT_FALSE(dialog->hue());
    for (int y = 0; y < photo->height(); ++y) {
        // One column is enough to visit each row; equal channels mean grey, whatever the
        // brightness of the row.
        const std::uint32_t pixel = dialog->workingData()->getPixel(3, y);
        EXPECT_EQ(red(pixel), green(pixel));
        EXPECT_EQ(green(pixel), blue(pixel));
    }
}

TEST_F(ColorBalance, TheMiddleSaturationAndEitherEndOfTheHueAreTheIdentity) {
    auto dialog = open<ColorDialog>();
    // The slider already stands at 0.5, so it has to leave the middle and come back for the
    // saturation to be set at all. Both moves fall before the first preview, which therefore sees
    // only the final value of 1.
    slide(*dialog->saturationSlider(), 0);
    slide(*dialog->saturationSlider(), 0.5);
    // The far end is a full turn of 360 degrees, which brings each colour back to where it began.
    slide(*dialog->hueSlider(), 1);
    clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL);
    EXPECT_DOUBLE_EQ(*dialog->saturation(), 1);
    EXPECT_DOUBLE_EQ(*dialog->hue(), 360);
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo));
}

using BlurSharpen = DialogTest;

TEST_F(BlurSharpen, PreviewsOnceASecondFirstWithTheSliderInTheMiddle) {
    auto dialog = open<SharpnessDialog>();
    EXPECT_DOUBLE_EQ(dialog->processTimer()->interval(), 1000);
    // This dialog opens with its settings marked stale, so a preview comes without any slider
    // being moved. At 990 it is still due, and at 1020 the first interval of 1000 has passed.
    clock.advance(990);
    EXPECT_TRUE(dialog->settingsDirty());
    clock.advance(30);
    EXPECT_FALSE(dialog->settingsDirty());
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo)) << "the middle changes nothing";
}

TEST_F(BlurSharpen, EitherButtonFirstCatchesUpWithTheSlider) {
    auto dialog = open<SharpnessDialog>();
    clock.advance(1000);
    // The clock doesn't move between this and the tap, so the blur in the result can only come
    // from the button press itself.
    slide(*dialog->sharpnessSlider(), 0);
    EXPECT_DOUBLE_EQ(dialog->sharpness(), 0);
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(samePixels(*outcomes[0].bitmap, *photo)) << "blurred";

    host->removeAllChildren();
    // The apply left the blurred copy on the display, so the photo is put back for the second
    // dialog to start from.
    display->setBitmapData(photo);
    auto second = open<SharpnessDialog>();
    slide(*second->sharpnessSlider(), 1);
    tapButton(*second, "Discard");
    // Discard brings the working copy up to date as well, although the display then returns to the
    // photo and that copy goes unused.
    EXPECT_FALSE(samePixels(*second->workingData(), *photo)) << "sharpened, then dropped";
    EXPECT_EQ(display->bitmapData(), photo);
}

using ColorChannels = DialogTest;

TEST_F(ColorChannels, OpensOnTheIdentityGridWithItsPreviewAlreadyMade) {
    auto dialog = open<ChannelsDialog>();
    EXPECT_EQ(titleOf(*dialog), "Color Channels");
    EXPECT_EQ(dialog->viewWidth(), 280);
    EXPECT_EQ(dialog->viewHeight(), 300);
    EXPECT_EQ(dialog->processTimer()->isRunning(), false);
    EXPECT_DOUBLE_EQ(dialog->grid()->x(), 20);
    EXPECT_DOUBLE_EQ(dialog->grid()->y(), 45);
    for (int i = 0; i < ChannelsDialog::TOGGLE_COUNT; ++i) {
        // Four toggles to an output colour, in the order red, green, blue, alpha, so an index is 4
        // times the output plus the source. Red from red is 0, green from green is 5 and blue from
        // blue is 10: the grid that changes nothing.
        const bool on = i == 0 || i == 5 || i == 10;
        EXPECT_EQ(dialog->toggles()[i], on) << i;
        EXPECT_EQ(dialog->toggle(i)->currentFrame(), on ? 2 : 1) << i;
    }
    EXPECT_NE(dialog->workingData(), photo);
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo));
}

TEST_F(ColorChannels, EachTapMixesTheSourcesAtOnceAndKeepsThePhotoOpaque) {
    auto dialog = open<ChannelsDialog>();
    tap(*dialog->toggle(1)); // red output also from green
    EXPECT_EQ(dialog->toggle(1)->currentFrame(), 2);
    tap(*dialog->toggle(5));  // green output from nothing
    // Index 11 is 4 times 2 plus 3. The photo is opaque, so adding its alpha of 255 drives blue to
    // the maximum in each row, whatever blue was before.
    tap(*dialog->toggle(11)); // blue output also from alpha
    for (int y = 0; y < photo->height(); ++y) {
        SCOPED_TRACE(y);
        const std::uint32_t source = photo->getPixel(0, y);
        const std::uint32_t mixed = dialog->workingData()->getPixel(0, y);
        // The sum stops at 255 instead of wrapping round. In the row with 0x607080 it is 96 + 112
        // = 208.
        EXPECT_EQ(red(mixed), std::min(255, red(source) + green(source)));
        EXPECT_EQ(green(mixed), 0);
        EXPECT_EQ(blue(mixed), 255);
        EXPECT_EQ(alpha(mixed), 255);
    }
    // Switching green back on restores the photo's own values, which shows that each mix starts
    // from the source and not from the copy whose green had become 0.
    tap(*dialog->toggle(5));
    EXPECT_EQ(green(dialog->workingData()->getPixel(0, 1)), green(photo->getPixel(0, 1)));
}

} // namespace
} // namespace dialog_tests
