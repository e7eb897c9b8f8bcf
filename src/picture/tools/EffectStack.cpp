/*
 * Keeps the set of checked effects and the stack of earlier pictures in step while the working
 * copy changes in place.
 */
#include "picture/tools/EffectStack.h"

namespace tools {

EffectStack::EffectStack(raster::BitmapPtr source, raster::BitmapPtr working, double scale)
    : source_(std::move(source)), working_(std::move(working)), scale_(scale) {}

std::size_t EffectStack::stackBytes() const {
    std::size_t bytes = 0;
    for (const auto& [label, copy] : history_)
        bytes += copy->pixelCount() * sizeof(std::uint32_t);
    return bytes;
}

void EffectStack::setEffect(const std::string& label, bool on) {
    if (on) {
        applied_.insert(label);
        check(label);
    } else {
        // Erased first, because a recomputation in uncheck reads this set.
        applied_.erase(label);
        uncheck(label);
    }
}

void EffectStack::check(const std::string& label) {
    // The copy is taken before the effect is drawn: it is both the effect's input and what uncheck
    // restores.
    history_.emplace_back(label, working_->clone());
    Effects::applyOnTop(label, *working_, *history_.back().second, scale_);
}

void EffectStack::uncheck(const std::string& label) {
    if (!history_.empty()) {
        auto [top, before] = std::move(history_.back());
        history_.pop_back();
        if (top == label) {
            working_->copyPixels(*before);
            return;
        }
        // The remaining copies may contain the removed effect, so none can be restored later.
        history_.clear();
    }
    Effects::recompute(*working_, *source_, applied_, scale_);
}

} // namespace tools
