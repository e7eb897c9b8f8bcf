#pragma once

#include "picture/recipe/Recipe.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::model {

// The photo being edited, every earlier state of it for undo and redo, the open tool and the
// counters that survive restarts. Changes are announced on the bus as ModelEvents. The history
// holds the bitmaps themselves and never copies or changes one. Beside each bitmap it keeps the
// edit recipe that made it: the import and every step from it to that entry, so the photo can
// be rendered again from the original file at another size.
class MainModel {
public:
    explicit MainModel(platform::events::EventDispatcher& bus);

    const std::optional<std::string>& currentTool() const { return currentTool_; }
    // Ignored while there is no photo or when the id is the current one.
    void setCurrentTool(std::optional<std::string> tool);

    const raster::BitmapPtr& currentBitmap() const { return currentBitmap_; }
    // Makes the bitmap current and drops the redo tail; ignored for the current bitmap itself.
    // Without a step the entry's recipe is unknown, and so is every recipe that continues it.
    void addBitmap(raster::BitmapPtr bitmap);
    void addBitmap(raster::BitmapPtr bitmap, recipe::Step step);
    // The first entry of a history: the photo as imported.
    void addImport(raster::BitmapPtr bitmap, recipe::Import import);
    // A step that changed a bitmap of the history in place (the import's delayed sharpening)
    // joins the recipe of each entry holding that bitmap; entries made from it before keep theirs.
    void recordInPlace(const raster::BitmapData& bitmap, const recipe::Step& step);
    void nextBitmap();
    void previousBitmap();
    bool undoEnabled() const { return historyIndex_ > 0; }
    bool redoEnabled() const { return historyIndex_ < historyLength() - 1; }
    // Forgets every state without telling anyone; the next addBitmap starts a new history.
    void clearHistory();

    const std::vector<raster::BitmapPtr>& bitmapHistory() const { return bitmapHistory_; }
    std::int32_t historyIndex() const { return historyIndex_; }
    // The recipe of the current entry; none without a photo or where a step was not recorded.
    const std::optional<recipe::Recipe>& currentRecipe() const;

    // Read back from the settings file, where any value may stand.
    std::int32_t loadCount = 0;
    std::int32_t saveCount = 0;
    // One more open or save; a counter at the largest value stays there instead of wrapping.
    void countLoad() { countOne(loadCount); }
    void countSave() { countOne(saveCount); }
    bool reviewPrompt = false;
    std::optional<std::string> initToken;

private:
    static void countOne(std::int32_t& counter) {
        if (counter < std::numeric_limits<std::int32_t>::max())
            ++counter;
    }
    std::int32_t historyLength() const { return static_cast<std::int32_t>(bitmapHistory_.size()); }
    void push(raster::BitmapPtr bitmap, std::optional<recipe::Recipe> recipe);
    void showEntry(std::int32_t index);
    void send(const char* type);

    platform::events::EventDispatcher& bus_;
    std::optional<std::string> currentTool_;
    raster::BitmapPtr currentBitmap_;
    std::vector<raster::BitmapPtr> bitmapHistory_;
    // One a bitmap, at the same index.
    std::vector<std::optional<recipe::Recipe>> recipeHistory_;
    std::int32_t historyIndex_ = -1;
};

} // namespace lumeno::model
