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
    if (!bitmap || bitmap == currentBitmap_)
        return;
    currentBitmap_ = bitmap;
    bitmapHistory_.resize(static_cast<std::size_t>(historyIndex_ + 1));
    bitmapHistory_.push_back(std::move(bitmap));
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
