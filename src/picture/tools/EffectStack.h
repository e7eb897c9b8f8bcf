#pragma once

#include "picture/tools/Effects.h"
#include "raster/BitmapData.h"

#include <string>
#include <utility>
#include <vector>

namespace tools {

// The effects panel's state: which effects are on, and an undo stack of the working copy as it
// was before each effect was checked. Checking layers one effect on top; unchecking the latest
// one restores the picture exactly from the stack; unchecking any other collapses the stack and
// recomputes from the source. The working copy is changed in place, so whatever shows it sees
// each change.
class EffectStack {
public:
    // source: the untouched photo; working: the panel's working copy, of the same size; scale as
    // for Effects::applyOnTop (1 in the panel, larger when a recorded path is replayed on a larger
    // copy of the photo).
    EffectStack(raster::BitmapPtr source, raster::BitmapPtr working, double scale = 1);

    const raster::BitmapPtr& working() const { return working_; }
    const Effects::Selection& appliedEffects() const { return applied_; }
    std::size_t depth() const { return history_.size(); }
    // The bytes of the undo stack's copies.
    std::size_t stackBytes() const;

    void setEffect(const std::string& label, bool on);

private:
    void check(const std::string& label);
    void uncheck(const std::string& label);

    raster::BitmapPtr source_;
    raster::BitmapPtr working_;
    double scale_;
    Effects::Selection applied_;
    std::vector<std::pair<std::string, raster::BitmapPtr>> history_;
};

} // namespace tools
