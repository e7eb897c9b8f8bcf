#include "raster/ResampleBilinear.h"

#include "raster/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace raster {

namespace {

// For each target position along one axis: the two source positions whose centres surround its
// centre, clamped to the edge, and the weight of the second.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<float> weight;
};

Taps tapsFor(int targetLength, int sourceLength) {
    Taps taps;
    taps.first.resize(targetLength);
    taps.second.resize(targetLength);
    taps.weight.resize(targetLength);
    const double step = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double position = (i + 0.5) * step - 0.5;
        const double below = std::floor(position);
        const int index = static_cast<int>(below);
        taps.first[i] = std::clamp(index, 0, sourceLength - 1);
        taps.second[i] = std::clamp(index + 1, 0, sourceLength - 1);
        taps.weight[i] = taps.first[i] == taps.second[i] ? 0.0f : static_cast<float>(position - below);
    }
    return taps;
}

// a / 255 for every alpha level; division keeps 255 → exactly 1, so opaque colours stay exact.
struct AlphaScale {
    float of[256];
    AlphaScale() {
        for (int a = 0; a < 256; ++a)
            of[a] = float(a) / 255.0f;
    }
};

// One source row scaled across into premultiplied floats: red, green, blue (× a / 255), alpha.
void scaleAcross(const std::uint32_t* row, const Taps& taps, int width, float* out) {
    static const AlphaScale scale;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[taps.first[x]];
        const std::uint32_t q = row[taps.second[x]];
        const float w = taps.weight[x];
        const float pa = scale.of[p >> 24];
        const float qa = scale.of[q >> 24];
        const float pc[4] = {float((p >> 16) & 0xFFu) * pa, float((p >> 8) & 0xFFu) * pa,
                             float(p & 0xFFu) * pa, float(p >> 24)};
        const float qc[4] = {float((q >> 16) & 0xFFu) * qa, float((q >> 8) & 0xFFu) * qa,
                             float(q & 0xFFu) * qa, float(q >> 24)};
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] = pc[c] + w * (qc[c] - pc[c]);
    }
}

// Values here are never negative; integer clamping keeps the loop free of float branches.
inline std::uint32_t level(float value) {
    return std::min(static_cast<std::uint32_t>(value + 0.5f), 255u);
}

// Two scaled rows blended down and unpremultiplied into target pixels.
__attribute__((target_clones("avx2", "default"))) void blendDown(const float* __restrict above,
                                                                 const float* __restrict below, float w,
                                                                 int width, std::uint32_t* __restrict out,
                                                                 std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        float v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = above[4 * x + c] + w * (below[4 * x + c] - above[4 * x + c]);
        const float a = v[3];
        // Premultiplied colours are 0 where alpha is, so the tiny term only stands in for a
        // test; it vanishes next to any alpha of at least 1/255.
        const float unpremultiply = 255.0f / (a + 1e-9f);
        out[x] = (level(a) << 24) | (level(v[0] * unpremultiply) << 16) | (level(v[1] * unpremultiply) << 8) |
                 level(v[2] * unpremultiply) | alphaFloor;
    }
}

} // namespace

BitmapPtr resampleBilinear(const BitmapData& source, int width, int height) {
    auto target = std::make_shared<BitmapData>(width, height, source.transparent());
    const int tw = target->width();
    const int th = target->height();
    const Taps across = tapsFor(tw, source.width());
    const Taps down = tapsFor(th, source.height());
    const std::uint32_t alphaFloor = source.transparent() ? 0u : 0xFF000000u;
    ThreadPool::forRows(th, tw, [&](int first, int end) {
        // The two scaled source rows in use; consecutive target rows mostly share them.
        std::vector<float> rows[2] = {std::vector<float>(4 * std::size_t(tw)),
                                      std::vector<float>(4 * std::size_t(tw))};
        int held[2] = {-1, -1};
        auto scaled = [&](int sourceRow) -> const float* {
            for (int i = 0; i < 2; ++i)
                if (held[i] == sourceRow)
                    return rows[i].data();
            // Replace the row that is not the other tap of this target row: the lower index.
            const int slot = held[0] < held[1] ? 0 : 1;
            scaleAcross(source.row(sourceRow), across, tw, rows[slot].data());
            held[slot] = sourceRow;
            return rows[slot].data();
        };
        for (int y = first; y < end; ++y) {
            const float* above = scaled(down.first[y]);
            const float* below = scaled(down.second[y]);
            blendDown(above, below, down.weight[y], tw, target->row(y), alphaFloor);
        }
    });
    return target;
}

} // namespace raster
