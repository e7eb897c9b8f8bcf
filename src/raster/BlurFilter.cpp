#include "raster/BlurFilter.h"

#include "raster/ThreadPool.h"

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

Box boxFor(double amount, int length) {
    Box box;
    // Beyond twice the picture's length a wider box changes next to nothing; the cap keeps the
    // padding bounded.
    amount = std::min(amount, 2.0 * length + 1);
    if (!(amount > 1))
        return box;
    const double half = (amount - 1) / 2;
    box.reach = static_cast<int>(std::floor(half));
    box.fraction = static_cast<float>(half - box.reach);
    box.scale = static_cast<float>(1 / amount);
    box.identity = false;
    return box;
}

inline std::uint32_t rounded(float value) {
    return static_cast<std::uint32_t>(value + 0.5f);
}

void premultiply(const std::uint32_t* __restrict row, int width, std::uint32_t* __restrict out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t a = p >> 24;
        out[4 * x + 0] = ((p >> 16) & 0xFFu) * a;
        out[4 * x + 1] = ((p >> 8) & 0xFFu) * a;
        out[4 * x + 2] = (p & 0xFFu) * a;
        out[4 * x + 3] = a * 255;
    }
}

// Running sums along a padded line, per channel (four values a pixel).
void prefixSums(const std::uint32_t* __restrict line, std::uint32_t* __restrict sums, std::size_t count) {
    for (std::size_t k = 0; k < 4 && k < count; ++k)
        sums[k] = line[k];
    for (std::size_t k = 4; k < count; ++k)
        sums[k] = sums[k - 4] + line[k];
}

// Box sums read off the running sums: the whole taps are a difference of two running sums and
// the fractional end taps come from the line, so the loop runs across x without a carried sum.
__attribute__((target_clones("avx2", "default"))) void
boxAcross(const std::uint32_t* __restrict line, const std::uint32_t* __restrict sums,
          std::uint32_t* __restrict out, std::size_t count, std::size_t wholeSpan, std::size_t endSpan,
          float fraction, float scale) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t whole = sums[k + wholeSpan] - sums[k];
        out[k] = rounded((float(whole) + fraction * float(line[k] + line[k + endSpan])) * scale);
    }
}

// The passes across one row, kept in `line`: 4 values a pixel with `reach + 1` pixels of edge
// copies on each side.
void blurLine(std::uint32_t* line, int width, const Box& box, int passes, std::vector<std::uint32_t>& sums,
              std::vector<std::uint32_t>& result) {
    const std::size_t pad = static_cast<std::size_t>(box.reach) + 1;
    const std::size_t count = 4 * static_cast<std::size_t>(width);
    const std::size_t total = count + 8 * pad;
    std::uint32_t* pixels = line + 4 * pad;
    sums.resize(total);
    result.resize(count);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 1; i <= pad; ++i)
            for (std::size_t c = 0; c < 4; ++c) {
                pixels[c - 4 * i] = pixels[c];
                pixels[count - 4 + c + 4 * i] = pixels[count - 4 + c];
            }
        prefixSums(line, sums.data(), total);
        // The box of pixel x spans padded pixels x + 1 .. x + 2·pad − 1 whole and x and x + 2·pad
        // by the fraction; sums[4·x] holds everything up to padded pixel x.
        boxAcross(line, sums.data(), result.data(), count, 4 * (2 * pad - 1), 8 * pad, box.fraction,
                  box.scale);
        std::copy(result.begin(), result.end(), pixels);
    }
}

__attribute__((target_clones("avx2", "default"))) void
boxDown(const Value* __restrict above, const Value* __restrict below, const Value* __restrict leaving,
        std::uint32_t* __restrict sum, Value* __restrict out, std::size_t count, float fraction,
        float scale) {
    for (std::size_t k = 0; k < count; ++k) {
        out[k] = static_cast<Value>(rounded((float(sum[k]) + fraction * float(above[k] + below[k])) * scale));
        sum[k] += below[k] - leaving[k];
    }
}

// Premultiplied values (channel × alpha, alpha × 255) back to pixels.
__attribute__((target_clones("avx2", "default"))) void unpremultiply(const Value* __restrict in, int width,
                                                                     std::uint32_t* __restrict out,
                                                                     std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        const Value* v = in + 4 * x;
        const float alpha16 = float(v[3]);
        const std::uint32_t alpha = rounded(alpha16 * (1.0f / 255.0f));
        // Colours are at most alpha × 255, so the small term only keeps 0 / 0 away.
        const float inverse = 255.0f / (alpha16 + 1e-3f);
        const std::uint32_t visible = alpha != 0;
        const std::uint32_t r = std::min(rounded(float(v[0]) * inverse), 255u) * visible;
        const std::uint32_t g = std::min(rounded(float(v[1]) * inverse), 255u) * visible;
        const std::uint32_t b = std::min(rounded(float(v[2]) * inverse), 255u) * visible;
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

// Per-band scratch for the passes across: premultiplies a source row, blurs it and hands the
// values over as 16-bit.
class RowBlurrer {
public:
    RowBlurrer(int width, const Box& box, int passes)
        : width_(width), box_(box), passes_(passes),
          line_((static_cast<std::size_t>(width) + 2 * (static_cast<std::size_t>(box.reach) + 1)) * 4) {}

    void blur(const std::uint32_t* row, Value* out) {
        std::uint32_t* pixels = line_.data() + 4 * (static_cast<std::size_t>(box_.reach) + 1);
        premultiply(row, width_, pixels);
        if (!box_.identity)
            blurLine(line_.data(), width_, box_, passes_, sums_, result_);
        std::copy(pixels, pixels + 4 * static_cast<std::size_t>(width_), out);
    }

private:
    int width_;
    Box box_;
    int passes_;
    std::vector<std::uint32_t> line_;
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint32_t> result_;
};

// One pass each way without a picture-size buffer: each band keeps the rows its window down
// needs in a ring, blurred across on arrival (rows next to a band are blurred by both bands).
void blurOnceStreamed(BitmapData& target, const BitmapData& source, int width, int height, const Box& across,
                      const Box& down, std::size_t rowCost) {
    const int sw = source.width();
    const int sh = source.height();
    const std::size_t stride = static_cast<std::size_t>(sw) * 4;
    const int reach = down.reach;
    const int ringRows = 2 * reach + 3;
    const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    ThreadPool::forRows(height, rowCost, [&](int first, int end) {
        RowBlurrer rows(sw, across, 1);
        std::vector<Value> ring(stride * static_cast<std::size_t>(ringRows));
        std::vector<Value> blurred(stride);
        std::vector<std::uint32_t> sum(stride, 0);
        auto slot = [&](int y) {
            return ring.data() + stride * static_cast<std::size_t>(((y % ringRows) + ringRows) % ringRows);
        };
        auto load = [&](int y) { rows.blur(source.row(std::clamp(y, 0, sh - 1)), slot(y)); };
        for (int y = first - reach - 1; y <= first + reach + 1; ++y)
            load(y);
        for (int y = first - reach; y <= first + reach; ++y) {
            const Value* r = slot(y);
            for (std::size_t k = 0; k < stride; ++k)
                sum[k] += r[k];
        }
        for (int y = first; y < end; ++y) {
            boxDown(slot(y - reach - 1), slot(y + reach + 1), slot(y - reach), sum.data(), blurred.data(),
                    stride, down.fraction, down.scale);
            unpremultiply(blurred.data(), width, target.row(y), alphaFloor);
            // The row leaving the window makes room for the one the next window needs.
            if (y + 1 < end)
                load(y + reach + 2);
        }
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
    // Each band starts its window down from scratch; longer bands keep that cost small.
    const int sw = source.width();
    const std::size_t rowCost = std::max<std::size_t>(static_cast<std::size_t>(sw) / (2 * down.reach + 3), 1);
    if (passes == 1 && !down.identity && &target != &source) {
        blurOnceStreamed(target, source, width, height, across, down, rowCost);
        return;
    }
    // The blur sees the whole source; only the shared area is written at the end.
    const int sh = source.height();
    const std::size_t stride = static_cast<std::size_t>(sw) * 4;
    // Left uninitialised: every value is written before it is read.
    std::unique_ptr<Value[]> buffer(new Value[stride * static_cast<std::size_t>(sh)]);

    ThreadPool::forRows(sh, sw, [&](int first, int end) {
        RowBlurrer rows(sw, across, passes);
        for (int y = first; y < end; ++y)
            rows.blur(source.row(y), buffer.get() + stride * static_cast<std::size_t>(y));
    });

    if (!down.identity) {
        std::unique_ptr<Value[]> other(new Value[stride * static_cast<std::size_t>(sh)]);
        for (int pass = 0; pass < passes; ++pass) {
            ThreadPool::forRows(sh, rowCost, [&](int first, int end) {
                blurColumns(buffer.get(), other.get(), sw, sh, first, end, down);
            });
            buffer.swap(other);
        }
    }

    const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    ThreadPool::forRows(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            unpremultiply(buffer.get() + stride * static_cast<std::size_t>(y), width, target.row(y),
                          alphaFloor);
    });
}

} // namespace raster
