#include "raster/ResampleBilinear.h"

#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace raster {

namespace {

// For each target position along one axis: the two source positions whose centres surround its
// centre, clamped to the edge, and the weight of the second. Across, both taps are read as one
// pair of neighbouring pixels starting at `pair`, except from `rightEdge` on, where both taps
// are the last pixel (the weight is 0 there).
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<float> weight;
    std::vector<int> pair;
    int rightEdge = 0;
};

Taps tapsFor(int targetLength, int sourceLength) {
    Taps taps;
    taps.first.resize(targetLength);
    taps.second.resize(targetLength);
    taps.weight.resize(targetLength);
    taps.pair.resize(targetLength);
    taps.rightEdge = targetLength;
    const double step = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double position = (i + 0.5) * step - 0.5;
        const double below = std::floor(position);
        const int index = static_cast<int>(below);
        taps.first[i] = std::clamp(index, 0, sourceLength - 1);
        taps.second[i] = std::clamp(index + 1, 0, sourceLength - 1);
        taps.weight[i] = taps.first[i] == taps.second[i] ? 0.0f : static_cast<float>(position - below);
        taps.pair[i] = std::min(taps.first[i], std::max(sourceLength - 2, 0));
        if (taps.pair[i] != taps.first[i])
            taps.rightEdge = std::min(taps.rightEdge, i);
    }
    return taps;
}

// Values here are never negative; integer clamping keeps the loop free of float branches, and
// the signed conversion is one vector instruction.
inline std::uint32_t level(float value) {
    return std::min(static_cast<std::uint32_t>(static_cast<std::int32_t>(value + 0.5f)), 255u);
}

// A source row scaled across, as four planes of premultiplied floats: red, green, blue (each
// × a / 255) and alpha. Planes let both loops below run over contiguous values.
struct ScaledRow {
    std::vector<float> values;
    std::size_t width;

    explicit ScaledRow(std::size_t w) : values(4 * w), width(w) {}
    float* plane(int channel) { return values.data() + width * static_cast<std::size_t>(channel); }
    const float* plane(int channel) const {
        return values.data() + width * static_cast<std::size_t>(channel);
    }
};

struct Premultiplied {
    float r, g, b, a;
};

// Target column x of one source row scaled across, from the taps' two pixels. a / 255 is
// divided, not looked up, so that 255 gives exactly 1 and opaque colours stay exact.
inline Premultiplied across(std::uint32_t p, std::uint32_t q, float w) {
    const auto channel = [](std::uint32_t v, int shift) {
        return float(static_cast<std::int32_t>((v >> shift) & 0xFFu));
    };
    const float pa = channel(p, 24) / 255.0f;
    const float qa = channel(q, 24) / 255.0f;
    const float pr = channel(p, 16) * pa, qr = channel(q, 16) * qa;
    const float pg = channel(p, 8) * pa, qg = channel(q, 8) * qa;
    const float pb = channel(p, 0) * pa, qb = channel(q, 0) * qa;
    const float pA = channel(p, 24), qA = channel(q, 24);
    return {pr + w * (qr - pr), pg + w * (qg - pg), pb + w * (qb - pb), pA + w * (qA - pA)};
}

// Left of the right edge: one 8-byte load for both taps halves the scattered reads.
inline Premultiplied acrossAt(const std::uint32_t* row, const Taps& taps, int x) {
    std::uint64_t both;
    std::memcpy(&both, row + taps.pair[x], sizeof both);
    return across(static_cast<std::uint32_t>(both), static_cast<std::uint32_t>(both >> 32), taps.weight[x]);
}

// From the right edge on.
inline Premultiplied acrossLast(const std::uint32_t* row, const Taps& taps, int x) {
    const std::uint32_t p = row[taps.first[x]];
    return across(p, p, taps.weight[x]);
}

// Two values scaled across blended down, unpremultiplied into a target pixel.
inline std::uint32_t blendedDown(const Premultiplied& above, const Premultiplied& below, float w,
                                 std::uint32_t alphaFloor) {
    const float r = above.r + w * (below.r - above.r);
    const float g = above.g + w * (below.g - above.g);
    const float b = above.b + w * (below.b - above.b);
    const float a = above.a + w * (below.a - above.a);
    // Premultiplied colours are 0 where alpha is, so the tiny term only stands in for a test; it
    // vanishes next to any alpha of at least 1/255.
    const float unpremultiply = 255.0f / (a + 1e-9f);
    return (level(a) << 24) | (level(r * unpremultiply) << 16) | (level(g * unpremultiply) << 8) |
           level(b * unpremultiply) | alphaFloor;
}

// Enlarging down the picture, consecutive target rows share source rows, so each is scaled
// across once into planes and kept.
LUMENO_VECTOR_CLONES void scaleAcross(const std::uint32_t* __restrict row, const Taps& taps, int width,
                                      ScaledRow& out) {
    float* __restrict red = out.plane(0);
    float* __restrict green = out.plane(1);
    float* __restrict blue = out.plane(2);
    float* __restrict alpha = out.plane(3);
    const auto store = [&](int x, const Premultiplied& v) {
        red[x] = v.r;
        green[x] = v.g;
        blue[x] = v.b;
        alpha[x] = v.a;
    };
    const int edge = std::min(taps.rightEdge, width);
    for (int x = 0; x < edge; ++x)
        store(x, acrossAt(row, taps, x));
    for (int x = edge; x < width; ++x)
        store(x, acrossLast(row, taps, x));
}

LUMENO_VECTOR_CLONES void blendDown(const ScaledRow& above, const ScaledRow& below, float w, int width,
                                    std::uint32_t* __restrict out, std::uint32_t alphaFloor) {
    const float* __restrict ar = above.plane(0);
    const float* __restrict ag = above.plane(1);
    const float* __restrict ab = above.plane(2);
    const float* __restrict aa = above.plane(3);
    const float* __restrict br = below.plane(0);
    const float* __restrict bg = below.plane(1);
    const float* __restrict bb = below.plane(2);
    const float* __restrict ba = below.plane(3);
    for (int x = 0; x < width; ++x)
        out[x] = blendedDown({ar[x], ag[x], ab[x], aa[x]}, {br[x], bg[x], bb[x], ba[x]}, w, alphaFloor);
}

// Eight target pixels at once, in the generic vectors GCC and clang share: the compiler left
// alone builds each row's taps from scalar inserts and a dozen shuffles, where two in-lane
// shuffles suffice. The arithmetic is that of across() and blendedDown(), lane by lane, so the
// bytes are the same.
using Floats = float __attribute__((vector_size(32)));
using Words = std::uint32_t __attribute__((vector_size(32)));
using Ints = std::int32_t __attribute__((vector_size(32)));
using Pairs = std::uint64_t __attribute__((vector_size(32)));

// The helpers below are only ever inlined into the clones, so no call passes a vector across
// the ABI that GCC warns about in the default clone (and its dispatcher, emitted at the end of
// the file). Clang checks each call from a clone before inlining and refuses a vector passed by
// value between code built for different instruction sets, so the clones hand vectors to the
// helpers by reference and take results back through memory.
#pragma GCC diagnostic ignored "-Wpsabi"

struct PremultipliedLanes {
    Floats r, g, b, a;
};

inline std::uint64_t pairAt(const std::uint32_t* row, int index) {
    std::uint64_t both;
    std::memcpy(&both, row + index, sizeof both);
    return both;
}

inline Floats channelLanes(Words v, int shift) {
    return __builtin_convertvector(__builtin_convertvector((v >> shift) & 0xFFu, Ints), Floats);
}

// The taps of target pixels 0..7 in one source row: the first and the second of each pair.
struct TapLanes {
    Words first, second;
};

// The pairs go in so that one shuffle within each 128-bit half picks the first taps of target
// pixels 0..7 in order, and another the second taps.
inline TapLanes tapLanes(const std::uint32_t* row, const int* pair) {
    const Pairs low = {pairAt(row, pair[0]), pairAt(row, pair[1]), pairAt(row, pair[4]),
                       pairAt(row, pair[5])};
    const Pairs high = {pairAt(row, pair[2]), pairAt(row, pair[3]), pairAt(row, pair[6]),
                        pairAt(row, pair[7])};
    // As floats, so that each pick is one vshufps.
    const Floats lowLanes = reinterpret_cast<Floats>(low), highLanes = reinterpret_cast<Floats>(high);
    return {reinterpret_cast<Words>(__builtin_shufflevector(lowLanes, highLanes, 0, 2, 8, 10, 4, 6, 12, 14)),
            reinterpret_cast<Words>(__builtin_shufflevector(lowLanes, highLanes, 1, 3, 9, 11, 5, 7, 13, 15))};
}

inline PremultipliedLanes acrossLanes(const TapLanes& taps, const Floats& w) {
    const Words& first = taps.first;
    const Words& second = taps.second;
    const Floats pA = __builtin_convertvector(__builtin_convertvector(first >> 24, Ints), Floats);
    const Floats qA = __builtin_convertvector(__builtin_convertvector(second >> 24, Ints), Floats);
    const Floats pa = pA / 255.0f;
    const Floats qa = qA / 255.0f;
    const Floats pr = channelLanes(first, 16) * pa, qr = channelLanes(second, 16) * qa;
    const Floats pg = channelLanes(first, 8) * pa, qg = channelLanes(second, 8) * qa;
    const Floats pb = channelLanes(first, 0) * pa, qb = channelLanes(second, 0) * qa;
    return {pr + w * (qr - pr), pg + w * (qg - pg), pb + w * (qb - pb), pA + w * (qA - pA)};
}

inline Words levelLanes(Floats value) {
    const Words v = __builtin_convertvector(__builtin_convertvector(value + 0.5f, Ints), Words);
    return v > 255u ? Words{} + 255u : v;
}

// Writes eight target pixels at out.
inline void blendDownLanes(const PremultipliedLanes& above, const PremultipliedLanes& below, float w,
                           std::uint32_t alphaFloor, std::uint32_t* out) {
    const Floats r = above.r + w * (below.r - above.r);
    const Floats g = above.g + w * (below.g - above.g);
    const Floats b = above.b + w * (below.b - above.b);
    const Floats a = above.a + w * (below.a - above.a);
    const Floats unpremultiply = 255.0f / (a + 1e-9f);
    const Words pixels = (levelLanes(a) << 24) | (levelLanes(r * unpremultiply) << 16) |
                         (levelLanes(g * unpremultiply) << 8) | levelLanes(b * unpremultiply) | alphaFloor;
    std::memcpy(out, &pixels, sizeof pixels);
}

// Whether every tap of both rows is opaque: no lane misses an alpha bit.
inline bool opaqueLanes(const TapLanes& above, const TapLanes& below) {
    const Pairs missing =
        reinterpret_cast<Pairs>(~(above.first & above.second & below.first & below.second) & 0xFF000000u);
    return (missing[0] | missing[1] | missing[2] | missing[3]) == 0;
}

// blendDownLanes(acrossLanes(above, across), acrossLanes(below, across), w, ...) where every tap
// is opaque, without its divisions: there every alpha over 255 is exactly 1, so the colours
// come out unchanged from premultiplying, the blended alpha is exactly 255, 255 + 1e-9 rounds to
// 255 and unpremultiplying multiplies by exactly 1. The same bytes, from a third of the work.
inline void blendDownOpaqueLanes(const TapLanes& above, const TapLanes& below, const Floats& across, float w,
                                 std::uint32_t* out) {
    const auto lerp = [&](const Words& p, const Words& q, int shift) {
        const Floats pc = channelLanes(p, shift);
        return pc + across * (channelLanes(q, shift) - pc);
    };
    const auto channel = [&](int shift) {
        const Floats top = lerp(above.first, above.second, shift);
        return levelLanes(top + w * (lerp(below.first, below.second, shift) - top));
    };
    const Words pixels = (Words{} + 0xFF000000u) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    std::memcpy(out, &pixels, sizeof pixels);
}

// Shrinking down the picture, every target row needs two source rows of its own: both are
// scaled across and blended in one loop, with nothing stored in between. nextAbove and
// nextBelow, where given, are the rows the next target row reads: they are fetched into the
// cache while this one is worked, since the processor's own prefetcher follows a row only once
// it has missed on it a few times. Opaque taps take the way without divisions.
LUMENO_VECTOR_CLONES void scaleBothAndBlend(const std::uint32_t* __restrict above,
                                            const std::uint32_t* __restrict below, const Taps& taps, float w,
                                            int width, std::uint32_t* __restrict out,
                                            std::uint32_t alphaFloor, const std::uint32_t* nextAbove,
                                            const std::uint32_t* nextBelow) {
    const int edge = std::min(taps.rightEdge, width);
    int x = 0;
    for (; x + 8 <= edge; x += 8) {
        Floats across;
        std::memcpy(&across, taps.weight.data() + x, sizeof across);
        const int* pair = taps.pair.data() + x;
        if (nextAbove) {
            __builtin_prefetch(nextAbove + pair[0]);
            __builtin_prefetch(nextAbove + pair[4]);
            __builtin_prefetch(nextBelow + pair[0]);
            __builtin_prefetch(nextBelow + pair[4]);
        }
        const TapLanes top = tapLanes(above, pair);
        const TapLanes bottom = tapLanes(below, pair);
        if (opaqueLanes(top, bottom))
            blendDownOpaqueLanes(top, bottom, across, w, out + x);
        else
            blendDownLanes(acrossLanes(top, across), acrossLanes(bottom, across), w, alphaFloor, out + x);
    }
    for (; x < edge; ++x)
        out[x] = blendedDown(acrossAt(above, taps, x), acrossAt(below, taps, x), w, alphaFloor);
    for (; x < width; ++x)
        out[x] = blendedDown(acrossLast(above, taps, x), acrossLast(below, taps, x), w, alphaFloor);
}

} // namespace

BitmapPtr resampleBilinear(const BitmapData& source, int width, int height) {
    auto target = BitmapData::forOverwrite(width, height, source.transparent());
    const int tw = target->width();
    const int th = target->height();
    const Taps across = tapsFor(tw, source.width());
    const Taps down = tapsFor(th, source.height());
    const std::uint32_t alphaFloor = source.transparent() ? 0u : 0xFF000000u;
    // A one-pixel-wide source is read as pairs of its pixel.
    std::vector<std::uint32_t> widened;
    if (source.width() == 1)
        for (int y = 0; y < source.height(); ++y)
            widened.insert(widened.end(), 2, source.row(y)[0]);
    const auto sourceRow = [&](int y) {
        return widened.empty() ? source.row(y) : widened.data() + 2 * static_cast<std::size_t>(y);
    };
    if (th < source.height()) {
        ThreadPool::forRows(th, tw, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                scaleBothAndBlend(sourceRow(down.first[y]), sourceRow(down.second[y]), across, down.weight[y],
                                  tw, target->row(y), alphaFloor,
                                  y + 1 < end ? sourceRow(down.first[y + 1]) : nullptr,
                                  y + 1 < end ? sourceRow(down.second[y + 1]) : nullptr);
        });
        return target;
    }
    ThreadPool::forRows(th, tw, [&](int first, int end) {
        // The two scaled source rows in use; consecutive target rows mostly share them.
        ScaledRow rows[2] = {ScaledRow(std::size_t(tw)), ScaledRow(std::size_t(tw))};
        int held[2] = {-1, -1};
        auto scaled = [&](int y) -> const ScaledRow& {
            for (int i = 0; i < 2; ++i)
                if (held[i] == y)
                    return rows[i];
            // Replace the row that is not the other tap of this target row: the lower index.
            const int slot = held[0] < held[1] ? 0 : 1;
            scaleAcross(sourceRow(y), across, tw, rows[slot]);
            held[slot] = y;
            return rows[slot];
        };
        for (int y = first; y < end; ++y)
            blendDown(scaled(down.first[y]), scaled(down.second[y]), down.weight[y], tw, target->row(y),
                      alphaFloor);
    });
    return target;
}

struct BilinearRowShrink::Plan {
    Taps across;
    Taps down;
    int sourceWidth;
    std::uint32_t alphaFloor;
    // The rows done so far; the next target row waits for its second source row.
    int nextSourceRow = 0;
    int nextTargetRow = 0;
    // The source row before the current one, and the current one, each read as pairs of
    // neighbouring pixels: a one-pixel-wide row is widened to two copies of its pixel. Swapped,
    // never copied, as each row is done.
    std::vector<std::uint32_t> previous;
    std::vector<std::uint32_t> current;
};

BilinearRowShrink::BilinearRowShrink(int sourceWidth, int sourceHeight, BitmapData& target)
    : plan_(std::make_unique<Plan>()), target_(target) {
    Plan& plan = *plan_;
    plan.across = tapsFor(target.width(), sourceWidth);
    plan.down = tapsFor(target.height(), sourceHeight);
    plan.sourceWidth = sourceWidth;
    plan.alphaFloor = target.transparent() ? 0u : 0xFF000000u;
    const std::size_t stored = static_cast<std::size_t>(std::max(sourceWidth, 2));
    plan.previous.resize(stored);
    plan.current.resize(stored);
}

BilinearRowShrink::~BilinearRowShrink() = default;

std::uint32_t* BilinearRowShrink::nextRow() {
    return plan_->current.data();
}

void BilinearRowShrink::rowWritten() {
    Plan& plan = *plan_;
    const int y = plan.nextSourceRow++;
    if (plan.sourceWidth == 1)
        plan.current[1] = plan.current[0];
    const int tw = target_.width();
    while (plan.nextTargetRow < target_.height() && plan.down.second[plan.nextTargetRow] == y) {
        const int t = plan.nextTargetRow++;
        const std::uint32_t* above = plan.down.first[t] == y ? plan.current.data() : plan.previous.data();
        scaleBothAndBlend(above, plan.current.data(), plan.across, plan.down.weight[t], tw, target_.row(t),
                          plan.alphaFloor, nullptr, nullptr);
    }
    // The row just written is the next one's upper neighbour.
    std::swap(plan.previous, plan.current);
}

} // namespace raster
