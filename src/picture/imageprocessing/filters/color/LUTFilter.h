#pragma once

#include "picture/imageprocessing/filters/IFilter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace imageprocessing::filters::color {

// A table filter: every value v of plane c becomes tables[c][v]. Planes without a table are
// left as they are.
class LUTFilter : public IFilter {
public:
    using Table = std::array<std::uint8_t, 256>;

    explicit LUTFilter(bool cache = false) : cache_(cache) {}

    void apply(core::Image& image) override;

    // Whether tables once built are kept for later calls.
    bool cache() const { return cache_; }
    void setCache(bool cache) { cache_ = cache; }
    const std::vector<Table>& tables() const { return tables_; }
    void setTables(std::vector<Table> tables) { tables_ = std::move(tables); }

protected:
    // One identity table per plane of the image's format; throws
    // errors::InvalidImageFormatError for an unknown format.
    void buildTables(const core::Image& image);
    std::vector<Table>& mutableTables() { return tables_; }

private:
    bool cache_;
    std::vector<Table> tables_;
};

} // namespace imageprocessing::filters::color
