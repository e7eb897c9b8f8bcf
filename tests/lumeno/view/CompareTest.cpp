/*
 * Plays pointer and key input on the stage and checks which bitmap the image view shows. A press
 * has to be held still for a while, whereas the key works at once; the two may overlap and then
 * share one comparison. The fixture keeps the original and the edited bitmap, so a test can tell
 * by pointer which is shown. It counts the view's COMPARE events apart from the bus events,
 * because a comparison must stay within the view. Further suites cover travel, interruptions, open
 * tools, crop and circle mode, covered places and zoom.
 */
#include "kit/components/Image.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/dialogs/ToolFrame.h"
#include "lumeno/events/ModelEvent.h"
#include "lumeno/photos/OkMessage.h"
#include "lumeno/view/CompareLabel.h"
#include "lumeno/view/ImageViewMediator.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "lumeno/view/events/ImageViewEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/TextField.h"

#include <functional>

// Holding the photo, or the backslash key, shows the picture before the edits in place of the
// current one, and letting go shows the current one again.
namespace workspace {
namespace {

using lumeno::data::ToolTypes;
using lumeno::view::ImageView;
using lumeno::view::ImageViewMediator;
using lumeno::view::events::ImageViewEvent;

// Half of 1024 x 768, the point used for presses on the photo.
constexpr QPointF MIDDLE{512, 384};

// A photo opened and edited once, the menus in; counts what the bus and the view raise.
class Compare : public Workspace {
protected:
    // The listeners are added last, so the events raised by opening and editing the photo are not
    // counted and both counters start at 0. The edited bitmap has the original's size but one flat
    // colour.
    Compare() {
        showMenus();
        original = addPhoto();
        edited = std::make_shared<raster::BitmapData>(*original);
        edited->fill(0xFF336699);
        h.model().addBitmap(edited);
        countOnBus(lumeno::events::ModelEvent::BITMAP_CHANGED);
        countOnBus(lumeno::events::ModelEvent::TOOL_CHANGED);
        // COMPARE is listened for on the bus as well as on the view, to show that it is raised on
        // the view and not passed on.
        countOnBus(ImageViewEvent::COMPARE);
        imageView().addEventListener(ImageViewEvent::COMPARE,
                                     [this](platform::events::Event&) { ++compares; });
    }
    // Runs before the harness in the base class is destroyed, so a message that a test left open
    // is taken down while its stage still exists.
    ~Compare() override { dialogs::DialogManager::removeDialogs(); }

    void countOnBus(const char* type) {
        h.app->mainContext().bus().addEventListener(type, [this](platform::events::Event&) { ++busEvents; });
    }
    // The pointer is moved first, so the press itself brings no travel from wherever the pointer
    // was before.
    void press(QPointF at = MIDDLE) {
        h.stage->movePointer(at);
        h.stage->pressPointer(at);
    }
    // Releases where the pointer is now, so a test that has moved it does not add a jump at the
    // release.
    void release() { h.stage->releasePointer(h.stage->pointerPosition()); }
    // 450 ms is safely past the hold time, which the first test places between 380 and 425 ms.
    void holdStill(QPointF at = MIDDLE) {
        press(at);
        h.clock.advance(450);
    }
    void key(bool down, bool autoRepeat = false) {
        if (down)
            h.stage->pressKey(ImageView::COMPARE_KEY, QStringLiteral("\\"), {}, autoRepeat);
        else
            h.stage->releaseKey(ImageView::COMPARE_KEY);
    }
    raster::BitmapPtr shown() { return imageView().shownBitmapData(); }
    // The tag may keep its text after it has been taken off, so only a tag that is on the stage
    // counts as a label.
    QString label() {
        const auto& tag = imageView().compareLabel();
        return tag->stage() ? tag->text() : QString();
    }
    // The 700 ms let the tool finish opening. The cast is to a reference, so a tool that is not a
    // ToolFrame throws here and is not passed on as null.
    lumeno::dialogs::ToolFrame& openTool(const char* id) {
        h.model().setCurrentTool(id);
        h.clock.advance(700);
        return dynamic_cast<lumeno::dialogs::ToolFrame&>(*mainView().currentTool());
    }

    raster::BitmapPtr original;
    raster::BitmapPtr edited;
    int busEvents = 0;
    int compares = 0;
};

TEST_F(Compare, HoldingStillShowsTheOriginalUntilTheRelease) {
    press();
    h.clock.advance(380);
    EXPECT_EQ(shown(), edited) << "compared before the hold was long enough";

    // 380 + 45 = 425 ms in all, so the comparison has to begin between the two checks.
    h.clock.advance(45);
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(label(), ImageViewMediator::ORIGINAL);
    // bitmapData stays the current picture while shownBitmapData changes. Code that asks for the
    // picture during a comparison must not be given the original.
    EXPECT_EQ(imageView().bitmapData(), edited) << "the current picture is kept under the look";

    release();
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(label(), QString());
    EXPECT_FALSE(imageView().comparedImage()->bitmapData()) << "the compared picture is held on to";
}

TEST_F(Compare, TheModelAndTheTrackerHearNothing) {
    // The count is taken after the fixture has set up the photo, so only reports caused by
    // comparing could raise it.
    const std::size_t reports = this->reports().size();
    holdStill();
    release();
    key(true);
    key(false);
    // One from the held press and one from the key: the view raises the event at the start of a
    // comparison and not again at its end.
    EXPECT_EQ(compares, 2);
    EXPECT_EQ(busEvents, 0);
    EXPECT_EQ(this->reports().size(), reports);
    EXPECT_EQ(h.model().bitmapHistory().size(), 2u);
    EXPECT_EQ(h.model().currentBitmap(), edited);
    EXPECT_FALSE(h.model().currentTool());
}

struct TravelCase {
    const char* name;
    double viewScale;
    // Offsets from the point of the press, not from the previous move.
    std::vector<QPointF> moves;
    bool compares;
};

void PrintTo(const TravelCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareTravel : public Compare, public testing::WithParamInterface<TravelCase> {
protected:
    // viewScale is static and would carry over into later tests, so it is saved here and put back
    // by the destructor.
    CompareTravel() : saved(lumeno::view::MainView::viewScale) {}
    ~CompareTravel() override { lumeno::view::MainView::viewScale = saved; }
    double saved;
};

TEST_P(CompareTravel, APressThatTravelsAsFarAsTheToleranceNeverCompares) {
    lumeno::view::MainView::viewScale = GetParam().viewScale;
    press();
    for (QPointF by : GetParam().moves) {
        // A tick before each move puts the moves in separate frames, as a real pointer's would be.
        h.clock.advanceTicks(1);
        h.stage->movePointer(MIDDLE + by);
    }
    h.clock.advance(450);
    EXPECT_EQ(shown() == original, GetParam().compares);
    release();
    EXPECT_EQ(shown(), edited);
}

// The tolerance is 8 units times viewScale, and reaching it is already too far. The tremor's
// distances from the press are 5, 4.5 and 7, all below 8, while 6 by 6 is 8.5 in a straight line.
// At scale 2 the limit is 16, so 15 passes; at 0.5 it is 4, so 4 fails. Once exceeded, the limit
// stays exceeded for that press, even if the pointer returns to where it began.
INSTANTIATE_TEST_SUITE_P(
    Moves, CompareTravel,
    testing::Values(TravelCase{"ATremorStillCompares", 1, {{3, 4}, {-4, 2}, {7, 0}}, true},
                    TravelCase{"EightUnitsAreTooFar", 1, {{8, 0}}, false},
                    TravelCase{"DiagonalTravelCounts", 1, {{6, 6}}, false},
                    TravelCase{"GoingBackAfterwardsDoesNotUndoIt", 1, {{0, 9}, {0, 0}}, false},
                    TravelCase{"TheToleranceGrowsWithTheViewScale", 2, {{15, 0}}, true},
                    TravelCase{"AndShrinksWithIt", 0.5, {{4, 0}}, false}),
    [](const testing::TestParamInfo<TravelCase>& info) { return std::string(info.param.name); });

TEST_F(Compare, APressThatPansNeverComparesAndAComparisonNeverPans) {
    // At zoom 2 the photo is larger than the pane, so a drag has something to pan.
    imageView().setZoom(2);
    const platform::display::ScrollPane& pane = *imageView().scrollPane();
    const QPointF start = pane.scrollPosition();
    drag(MIDDLE, MIDDLE + QPointF(-60, 0));
    EXPECT_NE(pane.scrollPosition(), start) << "the drag did not pan";

    // However slowly: the pan is what the press was for.
    press();
    // 30 units are past the tolerance of 8, so the press has become a pan, and the 450 ms that
    // follow no longer turn it into a comparison.
    h.stage->movePointer(MIDDLE + QPointF(-30, 0));
    h.clock.advance(450);
    EXPECT_EQ(shown(), edited);
    release();

    const QPointF panned = pane.scrollPosition();
    holdStill();
    ASSERT_EQ(shown(), original);
    h.stage->movePointer(MIDDLE + QPointF(200, 100));
    // Gives a pan started by mistake two frames in which to move the scroll position.
    h.clock.advanceTicks(2);
    EXPECT_EQ(pane.scrollPosition(), panned);
    EXPECT_EQ(shown(), original) << "moving ended the comparison";
    release();
    // The travel of 200 by 100 must not be made up at the release either.
    EXPECT_EQ(pane.scrollPosition(), panned);
    EXPECT_DOUBLE_EQ(imageView().zoom(), 2);
}

TEST_F(Compare, TheKeyComparesFromItsPressToItsReleaseWhateverRepeatsBetween) {
    key(true);
    EXPECT_EQ(shown(), original) << "the key waits like a press";
    for (int i = 0; i < 3; ++i)
        key(true, true);
    EXPECT_EQ(compares, 1);
    key(false);
    EXPECT_EQ(shown(), edited);

    // The key is not held as far as the view knows, so a repeat without a first press is ignored.
    // This matters after an interruption, when the key may still be down.
    key(true, true);
    EXPECT_EQ(shown(), edited) << "a repeat began a comparison";
    EXPECT_EQ(compares, 1);
}

// The press joins the comparison that the key began, so only one event is counted, and letting go
// of one of them leaves the other holding it.
TEST_F(Compare, ThePressAndTheKeyHoldOneComparisonUntilBothLetGo) {
    key(true);
    holdStill();
    key(false);
    EXPECT_EQ(shown(), original);
    release();
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(compares, 1);
}

// Declared ahead because the case's function takes the fixture, while the fixture is parameterised
// on the case.
class CompareInterrupted;

struct InterruptionCase {
    const char* name;
    std::function<void(CompareInterrupted&)> change;
};

void PrintTo(const InterruptionCase& c, std::ostream* os) {
    *os << c.name;
}

// What the key held compared with is no longer what the view would compare with.
class CompareInterrupted : public Compare, public testing::WithParamInterface<InterruptionCase> {
public:
    // Public, since the changes are lambdas outside the class and cannot reach the fixture's
    // protected members.
    AppHarness& harness() { return h; }
    void photo() { addPhoto(300, 200); }
};

TEST_P(CompareInterrupted, EndsTheComparisonUntilTheKeyIsPressedAgain) {
    key(true);
    GetParam().change(*this);
    // The change alone ends the comparison, with the key still down.
    EXPECT_FALSE(imageView().isComparing());
    EXPECT_EQ(imageView().compareLabel()->stage(), nullptr);
    // The key is physically still held, so the system goes on sending repeats. They must not bring
    // the comparison back; only a release and a fresh press do.
    key(true, true);
    key(false);
    EXPECT_EQ(compares, 1);
    key(true);
    EXPECT_TRUE(imageView().isComparing());
}

// Three ways to change what is compared: undo replaces the current bitmap, opening a tool makes
// the tool's source the picture to compare with, and a new photo replaces both sides.
INSTANTIATE_TEST_SUITE_P(
    Changes, CompareInterrupted,
    testing::Values(InterruptionCase{"AnUndo",
                                     [](CompareInterrupted& c) {
                                         c.harness().stage->pressKey(Qt::Key_Z, {}, Qt::ControlModifier);
                                     }},
                    InterruptionCase{"AToolOpening",
                                     [](CompareInterrupted& c) {
                                         c.harness().model().setCurrentTool(ToolTypes::BRIGHTNESS);
                                     }},
                    InterruptionCase{"ANewPhoto", [](CompareInterrupted& c) { c.photo(); }}),
    [](const testing::TestParamInfo<InterruptionCase>& info) { return std::string(info.param.name); });

struct ToolCase {
    const char* name;
    const char* id;
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases cover a dialog, a side panel and the rotation tool, since a comparison inside a tool
// has to work the same way for each.
class CompareInATool : public Compare, public testing::WithParamInterface<ToolCase> {};

TEST_P(CompareInATool, ShowsTheToolsSourceAndThenItsPictureUntouched) {
    lumeno::dialogs::ToolFrame& tool = openTool(GetParam().id);
    const raster::BitmapPtr preview = shown();
    // The version of the tool's working bitmap shows whether the comparison drew into it, which
    // the pointer alone would not tell.
    const std::uint64_t working = tool.workingData()->version();
    holdStill();
    EXPECT_EQ(shown(), tool.sourceData());
    // Inside a tool the comparison goes back only to the picture the tool was opened on, not to
    // the photo as first opened. The label therefore reads BEFORE and not ORIGINAL.
    EXPECT_EQ(tool.sourceData(), edited);
    EXPECT_EQ(label(), ImageViewMediator::BEFORE);
    release();
    EXPECT_EQ(shown(), preview);
    EXPECT_EQ(tool.workingData()->version(), working);
    EXPECT_EQ(mainView().currentTool().get(), &tool);
}

INSTANTIATE_TEST_SUITE_P(Tools, CompareInATool,
                         testing::Values(ToolCase{"Dialog", ToolTypes::BRIGHTNESS},
                                         ToolCase{"SidePanel", ToolTypes::EFFECTS},
                                         ToolCase{"Rotation", ToolTypes::ROTATE}),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Compare, APreviewMadeWhileComparingShowsAtTheRelease) {
    auto& rotation = dynamic_cast<lumeno::dialogs::RotationDialog&>(openTool(ToolTypes::ROTATE));
    key(true);
    // The turn replaces the picture on the image component, under the comparison.
    tap(*rotation.rotateRightButton());
    ASSERT_EQ(rotation.rotateCount(), 1);
    // The new preview is already in place underneath, but the source stays on view until the key
    // is released.
    EXPECT_EQ(shown(), rotation.sourceData());
    key(false);
    EXPECT_EQ(shown(), rotation.rotatedData());
}

// Crop and circle mode keep every press for their own work; only the key compares there.
class CompareInAMode : public Compare, public testing::WithParamInterface<const char*> {};

TEST_P(CompareInAMode, OnlyTheKeyCompares) {
    // The menus are sent away and given 700 ms to leave before the mode is set.
    mainView().showMenus(false);
    h.clock.advance(700);
    imageView().setMode(GetParam());
    holdStill();
    EXPECT_EQ(shown(), edited);
    release();
    EXPECT_EQ(compares, 0);
    key(true);
    EXPECT_EQ(shown(), original);
    key(false);
    EXPECT_EQ(shown(), edited);
    // A comparison by key is only a look: the mode that was set has to survive it.
    EXPECT_EQ(imageView().mode(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, CompareInAMode,
                         testing::Values(ImageView::CROP_MODE, ImageView::CIRCLE_MODE));

// The hold lasts as long as one that compares in the normal mode, and here it must still count as
// a click that places one mark.
TEST_F(Compare, ALongPressInCircleModeStillLeavesItsMark) {
    mainView().showMenus(false);
    h.clock.advance(700);
    imageView().setMode(ImageView::CIRCLE_MODE);
    holdStill();
    release();
    EXPECT_EQ(imageView().circleList().size(), 1u);
}

class CompareUnderCover;

struct CoverCase {
    const char* name;
    // Opens or finds the cover and returns the global point at which to press it.
    std::function<QPointF(CompareUnderCover&)> cover;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareUnderCover : public Compare, public testing::WithParamInterface<CoverCase> {
public:
    // These two give the case lambdas public access to helpers that are protected in the fixture.
    lumeno::view::MainView& main() { return mainView(); }
    lumeno::dialogs::ToolFrame& tool(const char* id) { return openTool(id); }
};

TEST_P(CompareUnderCover, APressOnWhatCoversThePhotoNeverCompares) {
    const QPointF at = GetParam().cover(*this);
    // Walks from the object hit up through its parents. If the image view were among them, the
    // press would land on the photo and the case would not test a cover at all.
    for (auto* under = h.stage->objectUnderPoint(at); under; under = under->parent())
        ASSERT_NE(under, &imageView()) << "the photo is not covered there";
    holdStill(at);
    release();
    EXPECT_EQ(compares, 0);
    EXPECT_FALSE(imageView().isComparing());
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CompareUnderCover,
    testing::Values(
        CoverCase{"TheToolsMenu",
                  [](CompareUnderCover& c) {
                      // A point in the middle of the menu's width and 10 units below its top,
                      // turned into stage coordinates.
                      auto& menu = *c.main().toolsMenu();
                      return menu.localToGlobal({menu.viewWidth() / 2.0, 10});
                  }},
        CoverCase{"TheSaveMenu", [](CompareUnderCover& c) { return centreOf(*c.main().saveMenu()); }},
        CoverCase{"AToolDialog",
                  [](CompareUnderCover& c) { return centreOf(*c.tool(ToolTypes::BRIGHTNESS).bg()); }},
        CoverCase{"TheSidePanel",
                  [](CompareUnderCover& c) { return centreOf(*c.tool(ToolTypes::EFFECTS).bg()); }},
        CoverCase{"AMessage",
                  [](CompareUnderCover&) {
                      lumeno::photos::OkMessage::show("A message", 400);
                      return MIDDLE;
                  }}),
    [](const testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

TEST_F(Compare, TheKeyIsAMessagesOrATextFieldsWhileOneIsThere) {
    lumeno::photos::OkMessage::show("A message", 400);
    key(true);
    key(false);
    // The message is removed so that the second half depends on the text field alone. The one
    // check at the end covers both halves.
    dialogs::DialogManager::removeDialogs();
    auto field = std::make_shared<platform::display::TextField>();
    field->setEditable(true);
    mainView().addChild(field);
    // The field has to be editable and have the focus, because then a backslash is text to be
    // typed into it.
    h.stage->setFocus(field.get());
    key(true);
    key(false);
    EXPECT_EQ(compares, 0);
}

// Built on the bare harness, because the Compare fixture opens a photo in its constructor.
TEST(CompareWithoutPhoto, NothingCompares) {
    AppHarness h;
    h.clock.advance(1700);
    int compares = 0;
    ImageView& view = *h.mainView().imageView();
    view.addEventListener(ImageViewEvent::COMPARE, [&](platform::events::Event&) { ++compares; });
    // Key and press are held together, so neither way of comparing may begin or fail without a
    // picture.
    h.stage->pressKey(ImageView::COMPARE_KEY);
    h.stage->pressPointer(MIDDLE);
    h.clock.advance(450);
    h.stage->releasePointer(MIDDLE);
    h.stage->releaseKey(ImageView::COMPARE_KEY);
    EXPECT_EQ(compares, 0);
    EXPECT_FALSE(view.shownBitmapData());
}

// After a crop or a turn the original has another size: it is shown fitted, as it was when it
// was opened, and the zoomed and panned current view comes back as it was left.
TEST_F(Compare, AnOriginalOfAnotherSizeShowsFittedAndTheViewComesBackUnchanged) {
    h.model().previousBitmap();
    // With the original current again, this records how it lies on the stage when fitted and
    // unzoomed, the placement expected of it later.
    const QTransform opened = imageView().bitmap()->globalTransform();
    // A picture of 450 x 600 cannot share its zoom and scroll position with the original, so the
    // comparison has to use a placement of its own.
    h.model().addBitmap(landscape(450, 600));
    imageView().setZoom(2.5);
    imageView().scrollPane()->setScrollPosition({300, 200});
    const QPointF scroll = imageView().scrollPane()->scrollPosition();
    const QTransform current = imageView().bitmap()->globalTransform();

    key(true);
    ASSERT_EQ(shown(), original);
    // The compared picture lies as it did when opened, although the current view is zoomed to 2.5
    // and scrolled.
    EXPECT_EQ(imageView().comparedImage()->bitmap()->globalTransform(), opened);
    key(false);
    EXPECT_EQ(imageView().bitmap()->globalTransform(), current);
    EXPECT_EQ(imageView().scrollPane()->scrollPosition(), scroll);
    // The current image has to be fully visible again after the look.
    EXPECT_DOUBLE_EQ(imageView().mainImage()->alpha(), 1);
}

// With equal sizes both pictures take the same transform, so a detail stays in its place on the
// screen while the user switches between them.
TEST_F(Compare, AnOriginalOfTheSameSizeKeepsTheZoomAndThePan) {
    imageView().setZoom(2);
    imageView().scrollPane()->setScrollPosition({150, 90});
    const QTransform current = imageView().bitmap()->globalTransform();
    key(true);
    EXPECT_EQ(imageView().comparedImage()->bitmap()->globalTransform(), current);
    // The wheel would normally zoom. During a comparison it is ignored, as the current view would
    // otherwise come back changed.
    h.stage->turnWheel(MIDDLE, 120);
    EXPECT_DOUBLE_EQ(imageView().zoom(), 2) << "the zoom changed under the look";
    key(false);
    EXPECT_EQ(imageView().bitmap()->globalTransform(), current);
}

} // namespace
} // namespace workspace
