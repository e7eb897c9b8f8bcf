#include "raster/BlurFilter.h"

#include "raster/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

void premultiply(const std::uint32_t* row, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t a = p >> 24;
        out[4 * x + 0] = ((p >> 16) & 0xFFu) * a;
        out[4 * x + 1] = ((p >> 8) & 0xFFu) * a;
        out[4 * x + 2] = (p & 0xFFu) * a;
        out[4 * x + 3] = a * 255;
    }
}

// One pass across a row held in `line` (4 values a pixel, `reach + 1` pixels of edge copies on
// each side), written back into the same pixels of `line`.
void blurLine(std::uint32_t* line, int width, const Box& box, std::vector<std::uint32_t>& scratch) {
    const int pad = box.reach + 1;
    std::uint32_t* p = line + 4 * pad;
    for (int i = 1; i <= pad; ++i)
        for (int c = 0; c < 4; ++c) {
            p[-4 * i + c] = p[c];
            p[4 * (width - 1 + i) + c] = p[4 * (width - 1) + c];
        }
    scratch.assign(static_cast<std::size_t>(width) * 4, 0);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -box.reach; i <= box.reach; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += p[4 * i + c];
    for (int x = 0; x < width; ++x) {
        const std::uint32_t* left = p + 4 * (x - box.reach - 1);
        const std::uint32_t* right = p + 4 * (x + box.reach + 1);
        const std::uint32_t* leaving = p + 4 * (x - box.reach);
        for (int c = 0; c < 4; ++c) {
            scratch[4 * x + c] =
                rounded((float(sum[c]) + box.fraction * float(left[c] + right[c])) * box.scale);
            sum[c] += right[c] - leaving[c];
        }
    }
    std::copy(scratch.begin(), scratch.end(), p);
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
    for (int y = first; y < end; ++y) {
        const Value* above = row(y - box.reach - 1);
        const Value* below = row(y + box.reach + 1);
        const Value* leaving = row(y - box.reach);
        Value* o = out + stride * static_cast<std::size_t>(y);
        for (std::size_t k = 0; k < stride; ++k) {
            o[k] = static_cast<Value>(
                rounded((float(sum[k]) + box.fraction * float(above[k] + below[k])) * box.scale));
            sum[k] += below[k] - leaving[k];
        }
    }
}

void unpremultiply(const Value* in, int width, std::uint32_t* out, std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        const Value* v = in + 4 * x;
        const std::uint32_t alpha = (v[3] + 127u) / 255u;
        if (alpha == 0) {
            out[x] = alphaFloor;
            continue;
        }
        const float inverse = 255.0f / float(v[3]);
        const std::uint32_t r = std::min(rounded(float(v[0]) * inverse), 255u);
        const std::uint32_t g = std::min(rounded(float(v[1]) * inverse), 255u);
        const std::uint32_t b = std::min(rounded(float(v[2]) * inverse), 255u);
        out[x] = (alpha << 24) | (r << 16) | (g << 8) | b | alphaFloor;
    }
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
    // The blur sees the whole source; only the shared area is written at the end.
    const int sw = source.width();
    const int sh = source.height();
    const std::size_t stride = static_cast<std::size_t>(sw) * 4;
    std::vector<Value> buffer(stride * static_cast<std::size_t>(sh));

    ThreadPool::forRows(sh, sw, [&](int first, int end) {
        const int pad = across.reach + 1;
        std::vector<std::uint32_t> line((static_cast<std::size_t>(sw) + 2 * pad) * 4);
        std::vector<std::uint32_t> scratch;
        for (int y = first; y < end; ++y) {
            std::uint32_t* pixels = line.data() + 4 * pad;
            premultiply(source.row(y), sw, pixels);
            for (int pass = 0; pass < passes && !across.identity; ++pass)
                blurLine(line.data(), sw, across, scratch);
            std::copy(pixels, pixels + stride, buffer.begin() + stride * static_cast<std::size_t>(y));
        }
    });

    if (!down.identity) {
        std::vector<Value> other(buffer.size());
        // Each band sums its first window from scratch; longer bands keep that cost small.
        const std::size_t rowCost =
            std::max<std::size_t>(static_cast<std::size_t>(sw) / (2 * down.reach + 3), 1);
        for (int pass = 0; pass < passes; ++pass) {
            ThreadPool::forRows(sh, rowCost, [&](int first, int end) {
                blurColumns(buffer.data(), other.data(), sw, sh, first, end, down);
            });
            buffer.swap(other);
        }
    }

    const std::uint32_t alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    ThreadPool::forRows(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            unpremultiply(buffer.data() + stride * static_cast<std::size_t>(y), width, target.row(y),
                          alphaFloor);
    });
}

} // namespace raster
