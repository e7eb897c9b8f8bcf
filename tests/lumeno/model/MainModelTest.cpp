/*
 * Exercises the undo history and the current tool of the model through its public calls. The
 * fixture connects the model to a real dispatcher and records the type of each tool or bitmap
 * event, so a test can check both the resulting state and how many events led there. Tests clear
 * the record after their setup where just the later calls matter.
 */
#include "lumeno/model/MainModel.h"
#include "lumeno/events/ModelEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumeno::events::ModelEvent;
using lumeno::model::MainModel;
using platform::events::Event;
using platform::events::EventDispatcher;
using raster::BitmapData;
using raster::BitmapPtr;

namespace {

class MainModelTest : public testing::Test {
protected:
    // The listeners write to sent, which is declared last but already exists when the constructor
    // body runs. The bus is declared before the model because the model is constructed with it.
    MainModelTest() {
        for (const char* type : {ModelEvent::TOOL_CHANGED, ModelEvent::BITMAP_CHANGED})
            bus.addEventListener<ModelEvent>(type, [this](ModelEvent& e) { sent.push_back(e.type()); });
    }

    // Returns a new object per call. The tests compare shared pointers, so two bitmaps of the same
    // size still count as different entries.
    static BitmapPtr bitmap() { return std::make_shared<BitmapData>(2, 2); }

    EventDispatcher bus;
    MainModel model{bus};
    std::vector<std::string> sent;
};

} // namespace

TEST_F(MainModelTest, AddingAfterUndoDropsTheRedoTail) {
    BitmapPtr a = bitmap(), b = bitmap(), c = bitmap();
    model.addBitmap(a);
    model.addBitmap(b);
    model.previousBitmap();
    // Undo has moved the index from 1 to 0, so this add removes b and puts c at index 1.
    model.addBitmap(c);

    EXPECT_EQ(model.bitmapHistory(), (std::vector<BitmapPtr>{a, c}));
    EXPECT_EQ(model.historyIndex(), 1);
    EXPECT_EQ(model.currentBitmap(), c);
    EXPECT_TRUE(model.undoEnabled());
    EXPECT_FALSE(model.redoEnabled());
    // Three adds and one undo make four events; dropping b adds none of its own.
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(MainModelTest, AddingTheCurrentBitmapChangesNothing) {
    BitmapPtr a = bitmap(), b = bitmap();
    model.addBitmap(a);
    model.addBitmap(b);
    model.previousBitmap();
    sent.clear();

    // After the undo a is current again. Treating it as a new entry would cut off b and the redo
    // with it.
    model.addBitmap(a);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(model.redoEnabled());
    EXPECT_EQ(model.bitmapHistory().size(), 2u);
}

TEST_F(MainModelTest, UndoAndRedoAtTheEndsDoNothing) {
    model.previousBitmap();
    model.nextBitmap();
    model.addBitmap(bitmap());
    sent.clear();

    EXPECT_FALSE(model.undoEnabled());
    EXPECT_FALSE(model.redoEnabled());
    // With a single entry both ends are index 0, so neither step may move the index or send an
    // event.
    model.previousBitmap();
    model.nextBitmap();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(model.historyIndex(), 0);
}

TEST_F(MainModelTest, UndoThenRedoEndsOnTheSameObject) {
    BitmapPtr a = bitmap(), b = bitmap();
    model.addBitmap(a);
    model.addBitmap(b);
    sent.clear();

    model.previousBitmap();
    EXPECT_EQ(model.currentBitmap(), a);
    model.nextBitmap();
    EXPECT_EQ(model.currentBitmap(), b);
    // Spelled as literals, so the test also pins the text of the event type and not just the
    // constant.
    EXPECT_EQ(sent, (std::vector<std::string>{"bitmapChanged", "bitmapChanged"}));
}

TEST_F(MainModelTest, ToolChangesNeedAPhotoAndADifferentId) {
    // There is no photo yet, so the id is ignored and the tool stays unset; setting it to nothing
    // is then no change either.
    model.setCurrentTool("crop");
    model.setCurrentTool(std::nullopt);
    EXPECT_FALSE(model.currentTool());
    EXPECT_TRUE(sent.empty());

    model.addBitmap(bitmap());
    sent.clear();
    model.setCurrentTool("crop");
    // The second call repeats the id and must not send a second event.
    model.setCurrentTool("crop");
    EXPECT_EQ(model.currentTool(), "crop");
    EXPECT_EQ(sent, (std::vector<std::string>{"toolChanged"}));
}

TEST_F(MainModelTest, ClearingTheHistorySendsNothingAndKeepsTheTool) {
    model.addBitmap(bitmap());
    model.setCurrentTool("crop");
    sent.clear();

    model.clearHistory();
    EXPECT_TRUE(sent.empty());
    // An index of -1 means an empty history. Since no event goes out, listeners don't learn of the
    // clearing from the model.
    EXPECT_EQ(model.historyIndex(), -1);
    EXPECT_FALSE(model.currentBitmap());
    EXPECT_EQ(model.currentTool(), "crop");
    EXPECT_FALSE(model.undoEnabled());
    EXPECT_FALSE(model.redoEnabled());
}
