/*
 * Caps the pixels a bitmap may take and checks that a tool which runs out of memory ends with one
 * message and leaves the photo, the history and the display as they were. The base fixture sets up
 * the history and opens tools; the parameterized tests then hit the cap either while a tool opens
 * or at a step inside an open one, and a tool made for the test throws from its preview. These
 * tests share one closing check, which compares against the bitmap remembered at setup. The caps
 * sit in inner blocks there, so they are lifted before the closing check runs. The last test
 * instead keeps its cap throughout and expects the effects tool to fit within it.
 */
#include "../view/WorkspaceFixture.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/RotationDialog.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/panels/EffectsPanel.h"
#include "lumeno/renderers/CheckboxRenderer.h"
#include "lumeno/view/MainViewMediator.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "support/PixelLimit.h"

#include <cctype>
#include <functional>
#include <new>
#include <ostream>
#include <string>

namespace workspace {
namespace {

using dialogs::DialogManager;
using lumeno::data::ToolTypes;
using lumeno::dialogs::AbstractToolDialog;
using lumeno::view::ImageView;
using lumeno::view::MainViewMediator;
using lumeno::view::events::ToolsMenuEvent;

// The application with two photos in its history, the first one shown, so an undo and a redo
// step are both at stake when a tool runs out of memory.
class OutOfMemory : public Workspace {
public:
    // The bitmap is remembered after the step back, so it is the first entry. Read earlier, it
    // would be the second one, and the later pointer comparisons would fail.
    OutOfMemory() {
        addPhoto();
        addPhoto();
        h.model().previousBitmap();
        photo = h.model().currentBitmap();
        showMenus();
    }

    // A tool without a button in the menu is opened by the event that carries its id. The result
    // is null when no tool is open afterwards, which is how a refused opening shows.
    std::shared_ptr<lumeno::view::AbstractView> openTool(const std::string& id) {
        if (auto button = toolsMenu().button(id.c_str()))
            tap(*button);
        else
            toolsMenu().dispatchEvent(ToolsMenuEvent(ToolsMenuEvent::TOOL_CHANGED, id));
        h.clock.advance(600);
        return mainView().currentTool();
    }
    void tapButton(const lumeno::dialogs::ToolFrame& tool, const QString& label) {
        tap(*tool.buttonContainer()->button(label));
    }
    using Workspace::h;
    using Workspace::tap;

    // Empty both when no dialog shows and when the one showing is of another type, so comparing
    // the text also covers the kind of dialog.
    QString shownMessage() {
        auto* message = dynamic_cast<lumeno::dialogs::SimpleDialog*>(DialogManager::dialog().get());
        return DialogManager::isShowing() && message ? message->message()->text() : QString();
    }

    // The message is up with its one button, no tool is left, and history and display are the
    // photo's as before.
    void expectToldAndUntouched() {
        // A failed ASSERT leaves only this function and the calling test goes on, so a caller that
        // uses the dialog afterwards has to check it for null again.
        EXPECT_EQ(shownMessage(), QStringLiteral("There is not enough memory to do this."));
        auto* message = dynamic_cast<lumeno::dialogs::SimpleDialog*>(DialogManager::dialog().get());
        ASSERT_NE(message, nullptr);
        ASSERT_EQ(message->buttonRow()->numChildren(), 1);
        EXPECT_EQ(mainView().currentTool(), nullptr);
        EXPECT_FALSE(h.model().currentTool());
        ASSERT_EQ(h.model().bitmapHistory().size(), 2u);
        EXPECT_EQ(h.model().currentBitmap(), photo);
        EXPECT_TRUE(h.model().redoEnabled());
        // Compared by pointer: a copy with equal pixels would not pass, nor would a tool's working
        // copy left on display.
        EXPECT_EQ(imageView().bitmap()->bitmapData(), photo);
        EXPECT_EQ(imageView().mode(), ImageView::NORMAL_MODE);
        // The menus are checked last, after the clock has moved on; the checks above hold without
        // any wait.
        h.clock.advance(600);
        EXPECT_TRUE(mainView().menusVisible());
    }

    raster::BitmapPtr photo;
};

class ToolWithoutMemory : public OutOfMemory, public testing::WithParamInterface<std::string> {};

TEST_P(ToolWithoutMemory, DoesNotOpenAndSaysSo) {
    {
        // Less than the photo's 800 × 600: no working copy.
        const PixelLimit limit(400'000);
        // The photo has 480,000 pixels against the 400,000 allowed.
        EXPECT_EQ(openTool(GetParam()), nullptr);
    }
    expectToldAndUntouched();
    auto* message = dynamic_cast<lumeno::dialogs::SimpleDialog*>(DialogManager::dialog().get());
    ASSERT_NE(message, nullptr);
    tap(*message->buttonRow()->childAt(0));
    EXPECT_FALSE(DialogManager::isShowing());
}

// Rows without a builder are passed over. The list comes from the table itself, so a new row with
// a builder is tested without a change here.
std::vector<std::string> hostedTools() {
    std::vector<std::string> ids;
    for (const lumeno::view::ToolRow& row : lumeno::view::ToolTable::rows())
        if (row.build)
            ids.emplace_back(row.id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolWithoutMemory, testing::ValuesIn(hostedTools()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters are dropped: "a-b" would become "ab".
                             // Ids that differ only in dropped characters would clash. The cast is
                             // needed because isalnum is undefined for negative char values.
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// The name also becomes the test's name, so it must be letters and digits without spaces.
struct StepCase {
    const char* name;
    const char* tool;
    // What the user does in the open tool, once memory has run short.
    std::function<void(OutOfMemory&, lumeno::dialogs::ToolFrame&)> step;

    // Found by GoogleTest through the argument's type; without it a failure would print the
    // struct's raw bytes.
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

class StepWithoutMemory : public OutOfMemory, public testing::WithParamInterface<StepCase> {};

TEST_P(StepWithoutMemory, EndsTheToolAndSaysSo) {
    // Opened before the cap is set, so only the step can run short. This pointer also keeps the
    // tool alive while the step still holds a reference to it, even if the application lets go of
    // it midway.
    auto tool = std::dynamic_pointer_cast<lumeno::dialogs::ToolFrame>(openTool(GetParam().tool));
    ASSERT_TRUE(tool);
    {
        const PixelLimit limit(16);
        GetParam().step(*this, *tool);
    }
    expectToldAndUntouched();
}

// The list is scrolled to the row before its bounds are read, since the tap goes to a place on the
// stage. The tick at the end belongs to the step, so work left for it still meets the cap.
void checkSepia(OutOfMemory& t, lumeno::dialogs::ToolFrame& tool) {
    auto& panel = dynamic_cast<lumeno::panels::EffectsPanel&>(tool);
    auto row = panel.row("Sepia");
    panel.scrollPane()->setScrollPosition({0, row->y()});
    t.tap(row->bounds(nullptr).center());
    t.h.clock.advanceTicks(1);
}

void tapApply(OutOfMemory& t, lumeno::dialogs::ToolFrame& tool) {
    t.tapButton(tool, "Apply");
}

// The key goes to the stage and not to the tool, hence the unused parameter.
void pressReturn(OutOfMemory& t, lumeno::dialogs::ToolFrame&) {
    t.h.stage->pressKey(Qt::Key_Return);
}

// No "Apply" follows: the turn itself must run out of memory.
void turnLeft(OutOfMemory& t, lumeno::dialogs::ToolFrame& tool) {
    t.tap(*dynamic_cast<lumeno::dialogs::RotationDialog&>(tool).rotateLeftButton());
}

INSTANTIATE_TEST_SUITE_P(Steps, StepWithoutMemory,
                         testing::Values(StepCase{"CheckingAnEffect", ToolTypes::EFFECTS, checkSepia},
                                         StepCase{"ApplyingACrop", ToolTypes::CROP, tapApply},
                                         StepCase{"ApplyingACropByReturn", ToolTypes::CROP, pressReturn},
                                         StepCase{"TurningThePhoto", ToolTypes::ROTATE, turnLeft},
                                         StepCase{"ApplyingRedEyeMarks", ToolTypes::RED_EYE, tapApply}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

// A tool whose preview wants more memory than there is, as a large photo's may.
class GreedyPreview : public lumeno::dialogs::AbstractToolDialog {
public:
    // Starting the timer with the settings already dirty makes a preview due at the first
    // interval, without a slider being moved.
    GreedyPreview(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display,
                  int& previews)
        : AbstractToolDialog(clock, std::move(display)), previews_(previews) {
        processTimer()->start();
        setSettingsDirty(true);
    }
    void applyChanges(bool) override {
        ++previews_;
        throw std::bad_alloc();
    }

private:
    // Refers to a counter in the test, so it can still be read once the tool is gone.
    int& previews_;
};

TEST_F(OutOfMemory, APreviewWithoutMemoryEndsTheToolAtOnceAndSaysSo) {
    int previews = 0;
    // Whatever id is asked for, this tool is built, so the brightness button below opens it.
    mainView().setToolBuilderForTesting([&](const std::string&) {
        return std::make_shared<GreedyPreview>(h.clock, imageView().bitmap(), previews);
    });
    tap(*toolsMenu().button(ToolTypes::BRIGHTNESS));
    // Stops 10 ms before the first preview is due, so the tool can be seen open; the 20 ms further
    // down pass that point.
    h.clock.advance(AbstractToolDialog::DEFAULT_PROCESS_INTERVAL - 10);
    auto tool = std::dynamic_pointer_cast<GreedyPreview>(mainView().currentTool());
    ASSERT_TRUE(tool);
    // The working copy is on display here, so finding the photo there later proves that it was put
    // back.
    EXPECT_EQ(imageView().bitmap()->bitmapData(), tool->workingData());
    // Let go before the failure, so the test does not keep the ended tool alive.
    tool.reset();
    h.clock.advance(20);
    EXPECT_EQ(previews, 1);
    expectToldAndUntouched();
    EXPECT_EQ(previews, 1) << "no preview is tried again";
}

class ThinPhoto : public Workspace {
protected:
    ThinPhoto() {
        addPhoto(1, 20000);
        showMenus();
    }
};

TEST_F(ThinPhoto, OpensTheEffectsWithinAFewMegapixels) {
    // 60 × 1,200,000 pixels each would be 288 MB a thumbnail.
    const PixelLimit limit(2'000'000);
    tap(*toolsMenu().button(ToolTypes::EFFECTS));
    h.clock.advance(600);
    auto panel = std::dynamic_pointer_cast<lumeno::panels::EffectsPanel>(mainView().currentTool());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(DialogManager::isShowing());
    for (const auto& row : panel->rows()) {
        ASSERT_TRUE(row->picture());
        // These are the sides of a picture of one million pixels in the photo's shape of 1 to
        // 20,000: the width is the root of 1,000,000 / 20,000, about 7.07, and 20,000 times that
        // is 141,421. Cut to whole numbers that makes 989,947 pixels, under the cap.
        EXPECT_EQ(row->picture()->width(), 7);
        EXPECT_EQ(row->picture()->height(), 141421);
    }
    // No effect is checked, yet "Apply" still adds an entry.
    tap(*panel->buttonContainer()->button("Apply"));
    EXPECT_EQ(h.model().bitmapHistory().size(), 2u);
}

} // namespace
} // namespace workspace
