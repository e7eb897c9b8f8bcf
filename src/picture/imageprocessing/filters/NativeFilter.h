#pragma once

#include "picture/imageprocessing/filters/IFilter.h"
#include "raster/BitmapFilter.h"

#include <memory>

namespace imageprocessing::filters {

// A filter that runs a bitmap pixel filter: the image is rendered into a bitmap, filtered there
// in place and loaded back. BINARY images are refused (errors::InvalidImageFormatError).
class NativeFilter : public IFilter {
public:
    void apply(core::Image& image) override;

    const raster::BitmapFilter& filter() const { return *filter_; }

protected:
    explicit NativeFilter(std::unique_ptr<raster::BitmapFilter> filter);

    raster::BitmapFilter& filter() { return *filter_; }

private:
    std::unique_ptr<raster::BitmapFilter> filter_;
};

} // namespace imageprocessing::filters
