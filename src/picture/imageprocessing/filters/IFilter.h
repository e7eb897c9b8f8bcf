#pragma once

namespace imageprocessing::core {
class Image;
}

namespace imageprocessing::filters {

// A filter of channel images: apply transforms the image's planes in place.
class IFilter {
public:
    virtual ~IFilter() = default;
    virtual void apply(core::Image& image) = 0;
};

} // namespace imageprocessing::filters
