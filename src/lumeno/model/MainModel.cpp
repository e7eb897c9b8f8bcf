#include "lumeno/model/MainModel.h"

#include "lumeno/events/ModelEvent.h"

namespace lumeno::model {

using lumeno::events::ModelEvent;

MainModel::MainModel(platform::events::EventDispatcher& bus) : bus_(bus) {}

void MainModel::setCurrentTool(std::optional<std::string> tool) {
    if (!currentBitmap_ || tool == currentTool_)
        return;
    currentTool_ = std::move(tool);
    send(ModelEvent::TOOL_CHANGED);
}

void MainModel::addBitmap(raster::BitmapPtr bitmap) {
    push(std::move(bitmap), std::nullopt);
}

void MainModel::addBitmap(raster::BitmapPtr bitmap, recipe::Step step) {
    std::optional<recipe::Recipe> recipe = currentRecipe();
    if (recipe)
        recipe->steps.push_back(std::move(step));
    push(std::move(bitmap), std::move(recipe));
}

void MainModel::addImport(raster::BitmapPtr bitmap, recipe::Import import) {
    push(std::move(bitmap), recipe::Recipe{std::move(import), {}});
}

void MainModel::recordInPlace(const raster::BitmapData& bitmap, const recipe::Step& step) {
    for (std::size_t i = 0; i < bitmapHistory_.size(); ++i)
        if (bitmapHistory_[i].get() == &bitmap && recipeHistory_[i])
            recipeHistory_[i]->steps.push_back(step);
}

const std::optional<recipe::Recipe>& MainModel::currentRecipe() const {
    static const std::optional<recipe::Recipe> none;
    return historyIndex_ < 0 ? none : recipeHistory_[static_cast<std::size_t>(historyIndex_)];
}

void MainModel::push(raster::BitmapPtr bitmap, std::optional<recipe::Recipe> recipe) {
    if (!bitmap || bitmap == currentBitmap_)
        return;
    currentBitmap_ = bitmap;
    const auto kept = static_cast<std::size_t>(historyIndex_ + 1);
    bitmapHistory_.resize(kept);
    recipeHistory_.resize(kept);
    bitmapHistory_.push_back(std::move(bitmap));
    recipeHistory_.push_back(std::move(recipe));
    ++historyIndex_;
    send(ModelEvent::BITMAP_CHANGED);
}

void MainModel::nextBitmap() {
    if (historyIndex_ >= historyLength() - 1)
        return;
    showEntry(historyIndex_ + 1);
}

void MainModel::previousBitmap() {
    if (historyIndex_ <= 0)
        return;
    showEntry(historyIndex_ - 1);
}

void MainModel::clearHistory() {
    currentBitmap_.reset();
    bitmapHistory_.clear();
    recipeHistory_.clear();
    historyIndex_ = -1;
}

void MainModel::showEntry(std::int32_t index) {
    historyIndex_ = index;
    currentBitmap_ = bitmapHistory_[static_cast<std::size_t>(index)];
    send(ModelEvent::BITMAP_CHANGED);
}

void MainModel::send(const char* type) {
    ModelEvent event(type);
    bus_.dispatchEvent(event);
}

} // namespace lumeno::model
