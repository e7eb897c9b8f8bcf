/*
 * Tests the red-eye and blemish tools, which share one brush dialog design. Taps on the photo
 * place circle marks in the image view, sized by the chosen brush; undo removes them, and Apply
 * turns them into a picture delivered with the outcome event. Shared behaviour runs once for each
 * tool through a case table, and single tests cover brush choice and what each tool does with its
 * marks. The remembered brush is static and common to both dialogs, so the fixture sets it before
 * each test.
 */
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "DialogFixture.h"
#include "kit/assets/ArtGraphic.h"
#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/view/ImageView.h"
#include "picture/tools/BlemishRemoval.h"
#include "picture/tools/RedEyeCorrection.h"
#include "platform/display/TextField.h"

#include <functional>

namespace dialog_tests {
namespace {

using lumeno::dialogs::BlemishToolDialog;
using lumeno::dialogs::RedEyeToolDialog;
using lumeno::events::ToolDialogEvent;
using lumeno::view::ImageView;

// Both colours carry full alpha because getPixel results are compared with them as whole ARGB
// values.
constexpr std::uint32_t RED = 0xFFC82828;
constexpr std::uint32_t SKIN = 0xFFD0A080;

// Empty when the icon has no tint and so keeps its own colours. The reference cast throws if the
// icon is not an ArtGraphic, which fails the test at once.
std::optional<std::uint32_t> tintOf(const platform::display::DisplayObject& icon) {
    return dynamic_cast<const assets::ArtGraphic&>(icon).tint();
}

// A 200 × 150 photo of skin with two red spots, fitted at scale 2 into a 400 × 300 image view,
// so its pixel (px, py) is at stage point (2 px, 2 py). The brush tools open over the view with
// the second brush chosen, as on a first start.
class BrushToolTest : public testing::Test {
protected:
    BrushToolTest() {
        // The spots span pixels 40 to 49 both ways, and 150 to 159 by 100 to 109, so (45, 45) and
        // (155, 105) lie well inside them.
        photo->fillRect({40, 40, 10, 10}, RED);
        photo->fillRect({150, 100, 10, 10}, RED);
        stage->resize(1024, 768);
        imageView->setSize(400, 300);
        imageView->setBitmapData(photo);
        stage->addChild(imageView);
        stage->addChild(host);
        // The view ends at (400, 300), so a dialog placed here leaves the photo free for taps.
        host->setPosition(500, 400);
        // The static value outlives a test; without this reset the starting brush would depend on
        // which test ran before.
        RedEyeToolDialog::setPreviousBrush(1);
    }

    // Listeners are attached before the dialog joins the host, so no outcome can be missed. The
    // template keyword is needed because the dialog's type depends on the template parameter.
    template <class Dialog> std::shared_ptr<Dialog> open() {
        auto dialog = std::make_shared<Dialog>(clock, imageView);
        for (const char* type : {ToolDialogEvent::APPLY, ToolDialogEvent::DISCARD})
            dialog->template addEventListener<ToolDialogEvent>(type, [this](ToolDialogEvent& event) {
                // Keeps the event's bitmap pointer, so tests can tell a fresh picture from the
                // working copy.
                outcomes.push_back({event.type(), event.bitmapData});
            });
        host->addChild(dialog);
        return dialog;
    }

    void tap(QPointF point) {
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }
    // Takes photo pixels and doubles them for the stage: (45, 45) is tapped at (90, 90).
    void tapPhoto(double px, double py) { tap({2 * px, 2 * py}); }
    void tap(const platform::display::DisplayObject& object) { tap(centreOf(object)); }
    void tapButton(const lumeno::dialogs::ToolFrame& frame, const QString& label) {
        tap(*frame.buttonContainer()->button(label));
    }

    raster::BitmapPtr photo = std::make_shared<raster::BitmapData>(200, 150, false, SKIN);
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<ImageView> imageView = std::make_shared<ImageView>();
    std::shared_ptr<platform::display::Container> host = std::make_shared<platform::display::Container>();
    struct Outcome {
        std::string type;
        raster::BitmapPtr bitmap;
    };
    std::vector<Outcome> outcomes;
};

// What tells the two brush tools apart, and what they share.
struct BrushToolCase {
    const char* name;
    // Takes the base fixture because BrushTools, which is parameterised by this struct, is not yet
    // declared here.
    std::function<std::shared_ptr<RedEyeToolDialog>(BrushToolTest&)> open;
    QString title;
    int height;
    // Click animations that one tap on undo adds: none for red-eye, one for blemish.
    int clicksPerUndo;
};

void PrintTo(const BrushToolCase& c, std::ostream* os) {
    *os << c.name;
}

class BrushTools : public BrushToolTest, public testing::WithParamInterface<BrushToolCase> {
public:
    // The downcast is valid because the tests pass themselves, and they are BrushTools objects. It
    // is also required: open is protected, and this class may call it only through its own type.
    // The result is returned as the base dialog, so one table can hold both tools.
    template <class Dialog> static std::shared_ptr<RedEyeToolDialog> opener(BrushToolTest& test) {
        return static_cast<BrushTools&>(test).open<Dialog>();
    }
};

TEST_P(BrushTools, OpenInCircleModeWithTheRememberedBrushAndUndoDimmed) {
    const BrushToolCase& c = GetParam();
    std::shared_ptr<RedEyeToolDialog> dialog = c.open(*this);
    EXPECT_EQ(dynamic_cast<platform::display::TextField&>(*dialog->titleText()).text(), c.title);
    EXPECT_EQ(dialog->viewWidth(), 340);
    EXPECT_EQ(dialog->viewHeight(), c.height);
    EXPECT_TRUE(dialog->messageText()->isVisible());
    EXPECT_EQ(imageView->mode(), ImageView::CIRCLE_MODE);
    EXPECT_EQ(imageView->bitmap()->bitmapData(), dialog->workingData());

    const auto& buttons = dialog->buttonContainer()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->label(), "<<");
    EXPECT_EQ(buttons[1]->label(), "Discard");
    EXPECT_EQ(buttons[2]->label(), "Apply");
    EXPECT_EQ(buttons[0], dialog->undoButton());
    EXPECT_DOUBLE_EQ(dialog->undoButton()->width(), 50);
    EXPECT_FALSE(dialog->undoButton()->isEnabled());
    // Undo is 50 wide and Discard starts at 60, which leaves a gap of 10.
    EXPECT_DOUBLE_EQ(buttons[1]->x(), 60) << "the row closes up after the narrow button";

    EXPECT_DOUBLE_EQ(dialog->brushContainer()->x(), 12);
    EXPECT_DOUBLE_EQ(dialog->brushContainer()->y(), 60 + dialog->messageText()->height());
    EXPECT_EQ(tintOf(*dialog->brush(1)), RedEyeToolDialog::CHOSEN_TINT);
    // On opening only the chosen brush is tinted; the others receive OTHER_TINT once a brush is
    // touched, as a later test checks.
    for (int index : {0, 2, 3, 4, 5})
        EXPECT_FALSE(tintOf(*dialog->brush(index))) << "brush" << index << " keeps the art's colours";
    // Brush sizes are whole numbers, so the icon's width is cut to an int.
    EXPECT_EQ(dialog->brushSize(), static_cast<int>(dialog->brush(1)->width()));
    EXPECT_EQ(imageView->brushSize(), dialog->brushSize());
}

TEST_P(BrushTools, UndoTakesMarksBackNewestFirstAndDimsWhenNoneIsLeft) {
    const BrushToolCase& c = GetParam();
    std::shared_ptr<RedEyeToolDialog> dialog = c.open(*this);
    tapPhoto(20, 20);
    EXPECT_TRUE(dialog->undoButton()->isEnabled());
    tapPhoto(60, 20);
    tapPhoto(100, 20);
    ASSERT_EQ(imageView->circleList().size(), 3u);

    tap(*dialog->undoButton());
    tap(*dialog->undoButton());
    ASSERT_EQ(imageView->circleList().size(), 1u);
    // A mark's x is its left edge, so the centre minus half the width identifies the first mark,
    // placed at photo pixel 20. Had undo removed the oldest marks, the one at 100 would be left.
    EXPECT_DOUBLE_EQ(imageView->circleList()[0].x, 20 - imageView->circleList()[0].width / 2);
    EXPECT_TRUE(dialog->undoButton()->isEnabled());
    tap(*dialog->undoButton());
    EXPECT_TRUE(imageView->circleList().empty());
    EXPECT_FALSE(dialog->undoButton()->isEnabled());
    // Only the three undo taps may count: 3 × 0 for red-eye and 3 × 1 for blemish. Placing marks
    // adds no animation.
    EXPECT_EQ(clickAnimations(*stage), 3 * c.clicksPerUndo);
    EXPECT_TRUE(outcomes.empty());
}

TEST_P(BrushTools, ApplyWithoutMarksGivesAnUnchangedPhoto) {
    std::shared_ptr<RedEyeToolDialog> dialog = GetParam().open(*this);
    tapButton(*dialog, "Apply");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "apply");
    ASSERT_TRUE(outcomes[0].bitmap);
    // Even with nothing to correct, the result must be a separate object, so the source is never
    // handed back as the edited picture.
    EXPECT_NE(outcomes[0].bitmap, photo);
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *photo));
    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
}

TEST_P(BrushTools, DiscardShowsThePhotoAgainAndEndsCircleMode) {
    std::shared_ptr<RedEyeToolDialog> dialog = GetParam().open(*this);
    tapPhoto(45, 45);
    tapButton(*dialog, "Discard");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, "discard");
    EXPECT_EQ(imageView->bitmap()->bitmapData(), photo);
    // A mark lay on this red pixel, yet the source must keep its colour.
    EXPECT_EQ(photo->getPixel(45, 45), RED);
    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
    EXPECT_EQ(clickAnimations(*stage), 1);
}

TEST_P(BrushTools, LeavingTheScreenWithoutAnOutcomeStopsTapsPlacingMarks) {
    std::shared_ptr<RedEyeToolDialog> dialog = GetParam().open(*this);
    // Removal by the host, with no button tapped, has to end circle mode as well; otherwise the
    // view would go on collecting marks for a dialog that is gone.
    host->removeChild(*dialog);
    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
    tapPhoto(20, 20);
    EXPECT_TRUE(imageView->circleList().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothTools, BrushTools,
    testing::Values(BrushToolCase{"RedEye", BrushTools::opener<RedEyeToolDialog>, "RedEye Removal", 240, 0},
                    BrushToolCase{"Blemish", BrushTools::opener<BlemishToolDialog>, "Blemish Remover", 250,
                                  1}),
    [](const testing::TestParamInfo<BrushToolCase>& info) { return std::string(info.param.name); });

TEST_F(BrushToolTest, TouchingABrushChoosesItForTheNextMarks) {
    auto dialog = open<RedEyeToolDialog>();
    tapPhoto(20, 20);
    // Pressed but not yet released: the choice is made on the press, and the pointer stays down
    // for the slide below.
    stage->pressPointer(centreOf(*dialog->brush(4)));
    EXPECT_EQ(RedEyeToolDialog::previousBrush(), 4);
    EXPECT_EQ(imageView->brushSize(), static_cast<int>(dialog->brush(4)->width()));
    // After a touch every brush carries a tint, so exactly one is highlighted and the previous
    // highlight is gone.
    for (int index = 0; index < RedEyeToolDialog::BRUSH_COUNT; ++index)
        EXPECT_EQ(tintOf(*dialog->brush(index)),
                  index == 4 ? RedEyeToolDialog::CHOSEN_TINT : RedEyeToolDialog::OTHER_TINT);

    stage->movePointer(centreOf(*dialog->brush(2)));
    stage->releasePointer(centreOf(*dialog->brush(2)));
    EXPECT_EQ(RedEyeToolDialog::previousBrush(), 2) << "sliding over a brush chooses it too";
    EXPECT_EQ(tintOf(*dialog->brush(4)), RedEyeToolDialog::OTHER_TINT);
    tapPhoto(60, 20);

    // Brush 1 made the first mark and brush 2 the second; brush 4 was chosen in between but placed
    // nothing.
    const std::vector<utils::CircleMark> marks = imageView->circleList();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0].width, static_cast<int>(dialog->brush(1)->width()))
        << "a placed mark keeps its size";
    EXPECT_DOUBLE_EQ(marks[1].width, static_cast<int>(dialog->brush(2)->width()));
}

TEST_F(BrushToolTest, TheChosenBrushCarriesOverToTheOtherToolAndStaysInRange) {
    auto redEye = open<RedEyeToolDialog>();
    tap(*redEye->brush(5));
    tapButton(*redEye, "Discard");
    // The fixture's listener only records outcomes, so the test itself must take the finished
    // dialog away before another tool uses the same view.
    host->removeChild(*redEye);

    auto blemish = open<BlemishToolDialog>();
    EXPECT_EQ(tintOf(*blemish->brush(5)), RedEyeToolDialog::CHOSEN_TINT);
    EXPECT_EQ(blemish->brushSize(), static_cast<int>(blemish->brush(5)->width()));
    host->removeChild(*blemish);

    // An index beyond the last brush must read back as 5 once a dialog is open, or the dialog
    // would have no such brush to highlight.
    RedEyeToolDialog::setPreviousBrush(9);
    auto next = open<RedEyeToolDialog>();
    EXPECT_EQ(RedEyeToolDialog::previousBrush(), 5);
    EXPECT_EQ(tintOf(*next->brush(5)), RedEyeToolDialog::CHOSEN_TINT);
}

TEST_F(BrushToolTest, TheBrushSizeFollowsTheDialogsScale) {
    auto dialog = open<RedEyeToolDialog>();
    tap(*dialog->brush(2));
    ASSERT_DOUBLE_EQ(dialog->brush(2)->width(), 20) << "the art's third brush";
    // The scale changes after the brush was chosen, so a size fixed at that moment would still be
    // 20; the mark must use 20 × 1.5, which is 30.
    dialog->setScale(1.5);
    tapPhoto(20, 20);
    EXPECT_EQ(dialog->brushSize(), 30);
    EXPECT_EQ(imageView->brushSize(), 30);
    ASSERT_EQ(imageView->circleList().size(), 1u);
    EXPECT_DOUBLE_EQ(imageView->circleList()[0].width, 30);
}

TEST_F(BrushToolTest, RedEyeCorrectsOnlyMarkedPixelsIntoAFreshPicture) {
    auto dialog = open<RedEyeToolDialog>();
    tap(*dialog->brush(5));
    // Marks only the first spot; the second is over 100 pixels away and serves as the untouched
    // control.
    tapPhoto(45, 45);
    tapButton(*dialog, "Apply");

    ASSERT_EQ(outcomes.size(), 1u);
    const raster::BitmapPtr& corrected = outcomes[0].bitmap;
    ASSERT_TRUE(corrected);
    EXPECT_NE(corrected, dialog->workingData());
    EXPECT_TRUE(samePixels(*dialog->workingData(), *photo)) << "the picture on display is not written";
    // The expected picture is computed from the marks still in the view, so this check relies on
    // Apply leaving them there.
    EXPECT_TRUE(samePixels(*corrected, *tools::RedEyeCorrection::correct(*photo, *imageView->redEyeData())));
    EXPECT_NE(corrected->getPixel(45, 45), RED);
    EXPECT_EQ(corrected->getPixel(155, 105), RED) << "a spot outside every mark";
    EXPECT_EQ(corrected->getPixel(20, 20), SKIN);
}

TEST_F(BrushToolTest, BlemishPatchesEachMarkInPlacementOrderOnTheWorkingCopy) {
    auto dialog = open<BlemishToolDialog>();
    tap(*dialog->brush(5));
    tapPhoto(45, 45);
    tap(*dialog->brush(3));
    // The centres are 10 pixels apart across and 5 down, close enough for the two marks to
    // overlap.
    tapPhoto(55, 50);
    const std::vector<utils::CircleMark> marks = imageView->circleList();
    ASSERT_EQ(marks.size(), 2u);
    // Choosing brushes and placing marks came first, so the count is taken here and only what
    // Apply adds is checked.
    const int clicksBefore = clickAnimations(*stage);
    tapButton(*dialog, "Apply");

    ASSERT_EQ(outcomes.size(), 1u);
    // Unlike red-eye, this tool patches its working copy and hands over that very object.
    EXPECT_EQ(outcomes[0].bitmap, dialog->workingData());
    // Both orders start from their own clone, because the removal writes into the bitmap it is
    // given and the photo must stay as it was.
    const raster::BitmapPtr inOrder = photo->clone();
    tools::BlemishRemoval::apply(*inOrder, marks);
    const raster::BitmapPtr reversed = photo->clone();
    tools::BlemishRemoval::apply(*reversed, {marks[1], marks[0]});
    ASSERT_FALSE(samePixels(*inOrder, *reversed)) << "the overlap makes the order show";
    EXPECT_TRUE(samePixels(*outcomes[0].bitmap, *inOrder));
    EXPECT_EQ(clickAnimations(*stage), clicksBefore + 1);
    EXPECT_EQ(imageView->mode(), ImageView::NORMAL_MODE);
}

} // namespace
} // namespace dialog_tests
