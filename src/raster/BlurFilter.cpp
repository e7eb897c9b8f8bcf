#include "raster/BlurFilter.h"

#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace raster {

namespace {

// Premultiplied channels are kept as channel × alpha (alpha itself as alpha × 255), 0..65025,
// so even faint pixels keep their colour through the passes.
using Value = std::uint16_t;

// A box of `amount` pixels: `reach` whole neighbours on each side and one more with weight
// `fraction`; `scale` is 1 over the total weight.
struct Box {
    int reach = 0;
    float fraction = 0;
    float scale = 1;
    bool identity = true;
};

// Keeps every box sum of 16-bit values below 2^31.
constexpr double MAX_AMOUNT = 32767;

Box boxFor(double amount, int length) {
    Box box;
    // Beyond twice the picture's length a wider box changes next to nothing; the cap keeps the
    // padding bounded.
    amount = std::min({amount, 2.0 * length + 1, MAX_AMOUNT});
    if (!(amount > 1))
        return box;
    const double half = (amount - 1) / 2;
    box.reach = static_cast<int>(std::floor(half));
    box.fraction = static_cast<float>(half - box.reach);
    box.scale = static_cast<float>(1 / amount);
    box.identity = false;
    return box;
}

// Values here are never negative and far below 2^31, where the signed conversion (one vector
// instruction) rounds like the unsigned one.
inline std::uint32_t rounded(float value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value + 0.5f));
}

// A row is held as four planes, red, green, blue and alpha, so every loop below runs over
// contiguous values of one channel and vectorises without shuffles.
LUMENO_VECTOR_CLONES void premultiply(const std::uint32_t* __restrict row, int width,
                                      std::uint32_t* __restrict red, std::uint32_t* __restrict green,
                                      std::uint32_t* __restrict blue, std::uint32_t* __restrict alpha) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t a = p >> 24;
        red[x] = ((p >> 16) & 0xFFu) * a;
        green[x] = ((p >> 8) & 0xFFu) * a;
        blue[x] = (p & 0xFFu) * a;
        alpha[x] = a * 255;
    }
}

// Running sums along a padded plane.
void prefixSums(const std::uint32_t* __restrict line, std::uint32_t* __restrict sums, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < count; ++k)
        sums[k] = sum += line[k];
}

// Every sum stays below 2^31 (see MAX_AMOUNT), so the signed conversion serves here too.
inline float toFloat(std::uint32_t value) {
    return static_cast<float>(static_cast<std::int32_t>(value));
}

inline std::uint32_t boxValue(std::uint32_t whole, std::uint32_t ends, float fraction, float scale) {
    return rounded((toFloat(whole) + fraction * toFloat(ends)) * scale);
}

// Box sums read off the running sums: the whole taps are a difference of two running sums and
// the fractional end taps come from the line, so the loop runs across x without a carried sum.
LUMENO_VECTOR_CLONES void boxAcross(const std::uint32_t* __restrict line,
                                    const std::uint32_t* __restrict sums, std::uint32_t* __restrict out,
                                    std::size_t count, std::size_t wholeSpan, std::size_t endSpan,
                                    float fraction, float scale) {
    for (std::size_t k = 0; k < count; ++k)
        out[k] = boxValue(sums[k + wholeSpan] - sums[k], line[k] + line[k + endSpan], fraction, scale);
}

// Narrow boxes add their few whole taps directly, in one pass; the integer sums equal those read
// off running sums, so the bytes do not depend on the method. Without a fraction the end taps
// add exactly nothing and are left out.
constexpr int MAX_DIRECT_REACH = 3;

template <std::size_t TAPS, bool FRACTION>
inline void boxAcrossTaps(const std::uint32_t* __restrict line, std::uint32_t* __restrict out,
                          std::size_t count, std::size_t endSpan, float fraction, float scale) {
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t whole = 0;
        for (std::size_t tap = 1; tap <= TAPS; ++tap)
            whole += line[k + tap];
        out[k] = FRACTION ? boxValue(whole, line[k] + line[k + endSpan], fraction, scale)
                          : rounded(toFloat(whole) * scale);
    }
}

template <bool FRACTION>
inline void boxAcrossReach(const std::uint32_t* line, std::uint32_t* out, std::size_t count, int reach,
                           std::size_t endSpan, float fraction, float scale) {
    switch (reach) {
    case 0:
        return boxAcrossTaps<1, FRACTION>(line, out, count, endSpan, fraction, scale);
    case 1:
        return boxAcrossTaps<3, FRACTION>(line, out, count, endSpan, fraction, scale);
    case 2:
        return boxAcrossTaps<5, FRACTION>(line, out, count, endSpan, fraction, scale);
    default:
        return boxAcrossTaps<7, FRACTION>(line, out, count, endSpan, fraction, scale);
    }
}

LUMENO_VECTOR_CLONES void boxAcrossDirect(const std::uint32_t* __restrict line, std::uint32_t* __restrict out,
                                          std::size_t count, int reach, std::size_t endSpan, float fraction,
                                          float scale) {
    if (fraction == 0)
        boxAcrossReach<false>(line, out, count, reach, endSpan, fraction, scale);
    else
        boxAcrossReach<true>(line, out, count, reach, endSpan, fraction, scale);
}

LUMENO_VECTOR_CLONES void narrow(const std::uint32_t* __restrict in, std::size_t count,
                                 Value* __restrict out) {
    for (std::size_t k = 0; k < count; ++k)
        out[k] = static_cast<Value>(in[k]);
}

// Copies the first and last value of a plane into its `pad` values of padding on each side.
void padEdges(std::uint32_t* plane, std::size_t count, std::size_t pad) {
    std::fill_n(plane - pad, pad, plane[0]);
    std::fill_n(plane + count, pad, plane[count - 1]);
}

template <bool FRACTION>
inline void boxDownRows(const Value* __restrict above, const Value* __restrict below,
                        const Value* __restrict leaving, std::uint32_t* __restrict sum, Value* __restrict out,
                        std::size_t count, float fraction, float scale) {
    for (std::size_t k = 0; k < count; ++k) {
        out[k] = static_cast<Value>(FRACTION ? boxValue(sum[k], above[k] + below[k], fraction, scale)
                                             : rounded(toFloat(sum[k]) * scale));
        sum[k] += below[k] - leaving[k];
    }
}

LUMENO_VECTOR_CLONES void boxDown(const Value* __restrict above, const Value* __restrict below,
                                  const Value* __restrict leaving, std::uint32_t* __restrict sum,
                                  Value* __restrict out, std::size_t count, float fraction, float scale) {
    if (fraction == 0)
        boxDownRows<false>(above, below, leaving, sum, out, count, fraction, scale);
    else
        boxDownRows<true>(above, below, leaving, sum, out, count, fraction, scale);
}

// Premultiplied planes (channel × alpha, alpha × 255; planes `stride` values apart) back to
// pixels.
LUMENO_VECTOR_CLONES void unpremultiply(const Value* __restrict in, std::size_t stride, int width,
                                        std::uint32_t* __restrict out, std::uint32_t alphaFloor) {
    const Value* red = in;
    const Value* green = in + stride;
    const Value* blue = in + 2 * stride;
    const Value* alphas = in + 3 * stride;
    for (int x = 0; x < width; ++x) {
        const float alpha16 = float(alphas[x]);
        const std::uint32_t alpha = rounded(alpha16 * (1.0f / 255.0f));
        // Colours are at most alpha × 255, so the small term only keeps 0 / 0 away.
        const float inverse = 255.0f / (alpha16 + 1e-3f);
        const std::uint32_t visible = alpha != 0;
        const std::uint32_t r = std::min(rounded(float(red[x]) * inverse), 255u) * visible;
        const std::uint32_t g = std::min(rounded(float(green[x]) * inverse), 255u) * visible;
        const std::uint32_t b = std::min(rounded(float(blue[x]) * inverse), 255u) * visible;
        out[x] = (alpha << 24) | (r << 16) | (g << 8) | b | alphaFloor;
    }
}

// One pass down the columns of rows first..end; in and out hold 4 values a pixel.
void blurColumns(const Value* in, Value* out, int width, int height, int first, int end, const Box& box) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    auto row = [&](int y) { return in + stride * static_cast<std::size_t>(std::clamp(y, 0, height - 1)); };
    std::vector<std::uint32_t> sum(stride, 0);
    for (int i = -box.reach; i <= box.reach; ++i) {
        const Value* r = row(first + i);
        for (std::size_t k = 0; k < stride; ++k)
            sum[k] += r[k];
    }
    for (int y = first; y < end; ++y)
        boxDown(row(y - box.reach - 1), row(y + box.reach + 1), row(y - box.reach), sum.data(),
                out + stride * static_cast<std::size_t>(y), stride, box.fraction, box.scale);
}

// The two padded lines (and the running sums of wide boxes) a RowBlurrer works in.
struct RowScratch {
    std::vector<std::uint32_t> lines[2];
    std::vector<std::uint32_t> sums;
};

// Per-band scratch for the passes across: premultiplies a source row into four padded planes,
// blurs them and hands the values over as 16-bit planes. Two padded lines take turns as input
// and output of the passes; every value is written before it is read, so the scratch may come
// from an earlier band.
class RowBlurrer {
public:
    RowBlurrer(int width, const Box& box, int passes, RowScratch& scratch)
        : width_(static_cast<std::size_t>(width)), pad_(static_cast<std::size_t>(box.reach) + 1),
          padded_(width_ + 2 * pad_), box_(box), passes_(box.identity ? 0 : passes), scratch_(scratch) {
        for (auto& line : scratch_.lines)
            line.resize(4 * padded_);
        if (box.reach > MAX_DIRECT_REACH)
            scratch_.sums.resize(padded_);
    }

    void blur(const std::uint32_t* row, Value* out) {
        premultiply(row, static_cast<int>(width_), plane(0, 0), plane(0, 1), plane(0, 2), plane(0, 3));
        int current = 0;
        for (int pass = 0; pass < passes_; ++pass) {
            for (int c = 0; c < 4; ++c)
                across(plane(current, c), plane(1 - current, c));
            current = 1 - current;
        }
        for (int c = 0; c < 4; ++c)
            narrow(plane(current, c), width_, out + width_ * static_cast<std::size_t>(c));
    }

private:
    std::uint32_t* plane(int line, int channel) {
        return scratch_.lines[line].data() + padded_ * static_cast<std::size_t>(channel) + pad_;
    }

    // The box of value x spans padded values x + 1 .. x + 2·pad − 1 whole and x and x + 2·pad by
    // the fraction, counted from the start of the padding.
    void across(std::uint32_t* in, std::uint32_t* out) {
        padEdges(in, width_, pad_);
        const std::uint32_t* line = in - pad_;
        if (box_.reach <= MAX_DIRECT_REACH) {
            boxAcrossDirect(line, out, width_, box_.reach, 2 * pad_, box_.fraction, box_.scale);
            return;
        }
        prefixSums(line, scratch_.sums.data(), padded_);
        boxAcross(line, scratch_.sums.data(), out, width_, 2 * pad_ - 1, 2 * pad_, box_.fraction, box_.scale);
    }

    std::size_t width_;
    std::size_t pad_;
    std::size_t padded_;
    Box box_;
    int passes_;
    RowScratch& scratch_;
};

// The passes of one band, streamed: level 0 holds source rows blurred across, level p the rows
// after p passes down, each in a ring just deep enough for the window of the level below it.
// Rows are made on demand, in order, so no picture-size buffer is needed; the rows a band's
// windows reach beyond its own are made by both neighbouring bands, which keeps the bytes
// independent of the split.
// Rows of a picture blurred in place that a band reads but a neighbouring band writes: each band
// keeps the rows within reach of its edges before any band writes, so its neighbours still read
// them as they were. Empty entries for every other row.
using SavedRows = std::vector<std::vector<std::uint32_t>>;

// How far beyond its own rows a band's windows read the source: one window down a pass.
int bandHalo(const Box& down, int passes) {
    return passes * (down.reach + 1);
}

// A band's rings and sums, each level's.
struct LevelScratch {
    std::vector<Value> ring;
    std::vector<std::uint32_t> sum;
};

// What a band works in: at camera width and one pass about 650 KB. Each thread keeps its own for
// its next band, since a block that size freed goes back to the system and would be faulted in
// again, page by page, by the next band (thousands of faults a blur on 15 threads). Tall boxes
// and many passes need far more; such scratch is let go after its band, so that no thread holds
// more than KEPT_SCRATCH_BYTES between blurs.
struct BandScratch {
    RowScratch rows;
    std::vector<LevelScratch> levels;

    std::size_t bytes() const {
        std::size_t total = (rows.lines[0].capacity() + rows.lines[1].capacity() + rows.sums.capacity()) *
                            sizeof(std::uint32_t);
        for (const LevelScratch& level : levels)
            total += level.ring.capacity() * sizeof(Value) + level.sum.capacity() * sizeof(std::uint32_t);
        return total;
    }
};

constexpr std::size_t KEPT_SCRATCH_BYTES = std::size_t{1} << 20;

BandScratch& bandScratch() {
    thread_local BandScratch scratch;
    return scratch;
}

void releaseLargeScratch(BandScratch& scratch) {
    if (scratch.bytes() > KEPT_SCRATCH_BYTES)
        scratch = BandScratch();
}

class StreamedBand {
public:
    StreamedBand(const BitmapData& source, const Box& across, const Box& down, int passes, int first, int end,
                 const SavedRows* saved, BandScratch& scratch)
        : source_(source), saved_(saved), first_(first), end_(end), height_(source.height()),
          stride_(static_cast<std::size_t>(source.width()) * 4), down_(down),
          rows_(source.width(), across, passes, scratch.rows),
          ringRows_(std::min(2 * down.reach + 3, height_)), levels_(static_cast<std::size_t>(passes) + 1) {
        if (scratch.levels.size() < levels_.size())
            scratch.levels.resize(levels_.size());
        int lowest = first;
        for (int level = passes; level >= 0; --level) {
            Level& l = levels_[static_cast<std::size_t>(level)];
            LevelScratch& kept = scratch.levels[static_cast<std::size_t>(level)];
            // Every slot of the ring is written before it is read.
            kept.ring.resize(stride_ * static_cast<std::size_t>(ringRows_));
            l.ring = kept.ring.data();
            l.next = lowest;
            if (level > 0) {
                kept.sum.assign(stride_, 0);
                l.sum = kept.sum.data();
            }
            lowest = std::max(lowest - down.reach - 1, 0);
        }
    }

    // The fully blurred row y, y at or after the previous call's.
    const Value* row(int y) { return rowOf(static_cast<int>(levels_.size()) - 1, y); }

private:
    struct Level {
        Value* ring = nullptr;
        std::uint32_t* sum = nullptr;
        int next = 0; // the next row to make
        bool summed = false;
    };

    Value* slot(Level& level, int y) {
        return level.ring + stride_ * static_cast<std::size_t>(y % ringRows_);
    }

    const Value* rowOf(int level, int y) {
        Level& l = levels_[static_cast<std::size_t>(level)];
        for (; l.next <= y; ++l.next)
            make(level, l.next);
        return slot(l, y);
    }

    const Value* below(int level, int y) { return rowOf(level, std::clamp(y, 0, height_ - 1)); }

    void make(int level, int y) {
        Level& l = levels_[static_cast<std::size_t>(level)];
        if (level == 0) {
            rows_.blur(sourceRow(y), slot(l, y));
            return;
        }
        const int reach = down_.reach;
        if (!l.summed) {
            for (int i = -reach; i <= reach; ++i) {
                const Value* r = below(level - 1, y + i);
                for (std::size_t k = 0; k < stride_; ++k)
                    l.sum[k] += r[k];
            }
            l.summed = true;
        }
        // The lowest row last: fetching the highest may push older rows out of the ring.
        const Value* incoming = below(level - 1, y + reach + 1);
        boxDown(below(level - 1, y - reach - 1), incoming, below(level - 1, y - reach), l.sum, slot(l, y),
                stride_, down_.fraction, down_.scale);
    }

    const std::uint32_t* sourceRow(int y) const {
        if (saved_ && (y < first_ || y >= end_))
            return (*saved_)[static_cast<std::size_t>(y)].data();
        return source_.row(y);
    }

    const BitmapData& source_;
    const SavedRows* saved_;
    int first_;
    int end_;
    int height_;
    std::size_t stride_;
    Box down_;
    RowBlurrer rows_;
    int ringRows_;
    std::vector<Level> levels_;
};

// Within a band every source row is read before the band writes it; across bands, the rows
// within reach of each band edge are kept first. Bands depend only on the row count and cost, so
// both runs cut the same bands.
SavedRows savedBandEdges(const BitmapData& source, int height, const Box& down, int passes,
                         std::size_t rowCost) {
    SavedRows saved(static_cast<std::size_t>(source.height()));
    const int halo = bandHalo(down, passes);
    ThreadPool::forRows(height, rowCost, [&](int first, int end) {
        auto keep = [&](int from, int to) {
            for (int y = std::max(from, first); y < std::min(to, end); ++y)
                saved[static_cast<std::size_t>(y)].assign(source.row(y), source.row(y) + source.width());
        };
        keep(first, first + halo);
        keep(end - halo, end);
    });
    return saved;
}

void blurStreamed(BitmapData& target, const BitmapData& source, int width, int height, const Box& across,
                  const Box& down, int passes, std::size_t rowCost) {
    const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    const bool inPlace = &target == &source;
    const SavedRows saved = inPlace ? savedBandEdges(source, height, down, passes, rowCost) : SavedRows();
    ThreadPool::forRows(height, rowCost, [&](int first, int end) {
        BandScratch& scratch = bandScratch();
        {
            StreamedBand band(source, across, down, passes, first, end, inPlace ? &saved : nullptr, scratch);
            for (int y = first; y < end; ++y)
                unpremultiply(band.row(y), static_cast<std::size_t>(source.width()), width, target.row(y),
                              alphaFloor);
        }
        releaseLargeScratch(scratch);
    });
}

// For windows so tall that the rings of every level would outweigh whole pictures: all rows
// across into one buffer, then each pass down into the other.
void blurBuffered(BitmapData& target, const BitmapData& source, int width, int height, const Box& across,
                  const Box& down, int passes, std::size_t rowCost) {
    const int sw = source.width();
    const int sh = source.height();
    const std::size_t stride = static_cast<std::size_t>(sw) * 4;
    // Left uninitialised: every value is written before it is read.
    std::unique_ptr<Value[]> buffer(new Value[stride * static_cast<std::size_t>(sh)]);
    ThreadPool::forRows(sh, sw, [&](int first, int end) {
        RowScratch scratch;
        RowBlurrer rows(sw, across, passes, scratch);
        for (int y = first; y < end; ++y)
            rows.blur(source.row(y), buffer.get() + stride * static_cast<std::size_t>(y));
    });
    std::unique_ptr<Value[]> other(new Value[stride * static_cast<std::size_t>(sh)]);
    for (int pass = 0; pass < passes; ++pass) {
        ThreadPool::forRows(sh, rowCost, [&](int first, int end) {
            blurColumns(buffer.get(), other.get(), sw, sh, first, end, down);
        });
        buffer.swap(other);
    }
    const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    ThreadPool::forRows(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            unpremultiply(buffer.get() + stride * static_cast<std::size_t>(y), static_cast<std::size_t>(sw),
                          width, target.row(y), alphaFloor);
    });
}

} // namespace

BlurFilter::BlurFilter(double blurX, double blurY, int passes)
    : blurX_(blurX), blurY_(blurY), passes_(passes) {}

std::unique_ptr<BitmapFilter> BlurFilter::clone() const {
    return std::make_unique<BlurFilter>(*this);
}

void BlurFilter::run(BitmapData& target, const BitmapData& source, int width, int height) const {
    const Box across = boxFor(blurX_, source.width());
    const Box down = boxFor(blurY_, source.height());
    const int passes = std::max(passes_, 0);
    if (passes == 0 || (across.identity && down.identity)) {
        if (&target != &source)
            target.copyPixels(source, {0, 0, width, height}, {0, 0});
        return;
    }
    if (down.identity) {
        // Across only: each row on its own, through a scratch row, so in place is safe too.
        const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
        ThreadPool::forRows(height, width, [&](int first, int end) {
            RowScratch scratch;
            RowBlurrer rows(source.width(), across, passes, scratch);
            std::vector<Value> blurred(static_cast<std::size_t>(source.width()) * 4);
            for (int y = first; y < end; ++y) {
                rows.blur(source.row(y), blurred.data());
                unpremultiply(blurred.data(), static_cast<std::size_t>(source.width()), width, target.row(y),
                              alphaFloor);
            }
        });
        return;
    }
    // Each band starts its windows down from scratch; longer bands keep that cost small.
    const int sh = source.height();
    const int ringRows = std::min(2 * down.reach + 3, sh);
    const std::size_t rowCost = std::max<std::size_t>(
        static_cast<std::size_t>(source.width()) / static_cast<std::size_t>(ringRows * passes), 1);
    if (static_cast<std::size_t>(ringRows) * (static_cast<std::size_t>(passes) + 1) >
        static_cast<std::size_t>(sh)) {
        blurBuffered(target, source, width, height, across, down, passes, rowCost);
        return;
    }
    blurStreamed(target, source, width, height, across, down, passes, rowCost);
}

} // namespace raster
