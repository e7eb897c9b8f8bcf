/*
 * Stretches the levels of each plane through lookup tables, either on a channel image or directly
 * on packed bitmap pixels. Both paths size the tables, in automatic mode measure a histogram and
 * derive the ends from it, then fill the tables and map the pixels. The automatic search writes
 * its results into the same from, to and gamma fields that the setters fill, so it replaces the
 * caller's values.
 */
#include "picture/imageprocessing/filters/color/LevelsCorrection.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/utils/FormatTest.h"

#include "raster/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace imageprocessing::filters::color {

namespace {

// The share of all samples that each end of the stretch aims to clip.
constexpr double TARGET = 0.006;

double valueOr(const std::vector<double>& values, std::size_t index, double fallback) {
    return index < values.size() ? values[index] : fallback;
}

} // namespace

void LevelsCorrection::apply(core::Image& image) {
    utils::FormatTest::deny(image, core::ImageFormat::BINARY);
    buildTables(image);
    const std::size_t planes = mutableTables().size();
    if (automatic_) {
        image.updateHistogram();
        // Must precede findStretch, which takes its plane count from from_ and leaves the defaults
        // standing where no end is found.
        resetStretch(planes);
        findStretch(image.histogram());
    }
    fillTables(planes);
    LUTFilter::apply(image);
}

void LevelsCorrection::applyToColours(raster::BitmapData& bitmap) {
    constexpr std::size_t planes = 3;
    if (automatic_) {
        core::Histogram histogram;
        histogram.analyzeColours(bitmap);
        resetStretch(planes);
        findStretch(histogram);
    }
    // fillTables indexes without a check, so the size must be set first; the references below stay
    // valid because nothing resizes the list after them.
    mutableTables().resize(planes);
    fillTables(planes);
    const Table& red = mutableTables()[0];
    const Table& green = mutableTables()[1];
    const Table& blue = mutableTables()[2];
    raster::ThreadPool::forRows(
        bitmap.height(), static_cast<std::size_t>(bitmap.width()) * planes, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                std::uint32_t* row = bitmap.row(y);
                for (int x = 0; x < bitmap.width(); ++x) {
                    const std::uint32_t p = row[x];
                    // The tables follow the order red, green, blue from the high bits down; the
                    // old alpha is dropped and set to 255.
                    row[x] = 0xFF000000u | (std::uint32_t{red[(p >> 16) & 0xFFu]} << 16) |
                             (std::uint32_t{green[(p >> 8) & 0xFFu]} << 8) | blue[p & 0xFFu];
                }
            }
        });
    bitmap.markChanged();
}

void LevelsCorrection::resetStretch(std::size_t planes) {
    from_.assign(planes, 0);
    to_.assign(planes, 255);
    gamma_.assign(planes, 1);
}

void LevelsCorrection::fillTables(std::size_t planes) {
    for (std::size_t c = 0; c < planes; ++c)
        fillTable(mutableTables()[c], valueOr(from_, c, 0), valueOr(to_, c, 255), valueOr(gamma_, c, 1));
}

// For each end, the first level past the point where the running share of samples comes
// closest to TARGET; the strict comparison passes over empty levels.
void LevelsCorrection::findStretch(const core::Histogram& histogram) {
    // Level 255 is left out of the total, which is the same for every plane.
    const double total = static_cast<double>(histogram.getCount(0, 255));
    const std::size_t planes = std::min(from_.size(), histogram.channels().size());
    for (std::size_t c = 0; c < planes; ++c) {
        // Avoids dividing by zero. Equal ends make fillTable a threshold at 0: level 0 becomes 1,
        // every higher level 255.
        if (total == 0) {
            from_[c] = 0;
            to_[c] = 0;
            continue;
        }
        const core::Histogram::Counts& h = histogram.channels()[c];
        // The upper scan starts at 256, one past the counts, so that level must read as empty.
        auto count = [&](int level) {
            return level > 255 ? 0.0 : static_cast<double>(h[static_cast<std::size_t>(level)]);
        };
        double sum = 0;
        for (int i = 0; i <= 254; ++i) {
            sum += count(i);
            // With a total of 1000 and counts 2, 3, 10 from level 0, the shares run 0.002, 0.005,
            // 0.015; 0.005 is closest to 0.006, so from becomes 2.
            if (std::abs(sum / total - TARGET) < std::abs((sum + count(i + 1)) / total - TARGET)) {
                from_[c] = i + 1;
                break;
            }
        }
        sum = 0;
        // Starting with an empty sum lets the scan clip nothing: if level 255 alone holds 0.02 of
        // the total, 0 is closer to the target and to stays 255.
        for (int i = 256; i >= 1; --i) {
            sum += count(i);
            if (std::abs(sum / total - TARGET) < std::abs((sum + count(i - 1)) / total - TARGET)) {
                to_[c] = i - 1;
                break;
            }
        }
    }
}

void LevelsCorrection::fillTable(Table& table, double from, double to, double gamma) const {
    for (int v = 0; v < 256; ++v) {
        // For from 50 and to 200, level 125 gives x = 0.5 and the entry 128; gamma 2 raises x to
        // about 0.707 and the entry to 181.
        double x = from != to ? (v - from) / (to - from) : v - from;
        // Values outside the ramp skip the power, which has no real result for a negative x and a
        // fractional exponent; a gamma of 0 or less leaves the ramp linear.
        if (gamma != 1 && gamma > 0 && x > 0 && x < 1)
            x = std::pow(x, 1 / gamma);
        // The 0.5 lifts the ramp on top of the rounding: from maps to 1, to maps to 255.
        const double y = 0.5 + 255 * x;
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(std::clamp(std::floor(y + 0.5), 0.0, 255.0));
    }
}

} // namespace imageprocessing::filters::color
