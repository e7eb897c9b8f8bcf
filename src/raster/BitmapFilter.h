#pragma once

#include "raster/BitmapData.h"

#include <memory>

namespace raster {

// A pixel filter run over a whole bitmap.
//
// Target from source: apply(target, source) reads the whole source and writes the target from
// its top-left corner; where the sizes differ only the area both share is written, and the
// filter still sees the whole source (its edges are the source's edges). Target and source may
// be one bitmap. An opaque target keeps alpha 255. The target's version grows once per apply.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;

    void apply(BitmapData& target, const BitmapData& source) const;
    // In place.
    void apply(BitmapData& bitmap) const { apply(bitmap, bitmap); }

    // New: a filter with the same settings.
    virtual std::unique_ptr<BitmapFilter> clone() const = 0;

protected:
    // Writes target rows and columns below width × height (the shared area); the two bitmaps
    // may be one object.
    virtual void run(BitmapData& target, const BitmapData& source, int width, int height) const = 0;
    // Lets a filter built on another one run it without counting a second change.
    static void run(const BitmapFilter& filter, BitmapData& target, const BitmapData& source, int width,
                    int height) {
        filter.run(target, source, width, height);
    }
};

} // namespace raster
