#include "raster/ColorMatrixFilter.h"

#include "raster/Pixel.h"
#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

// Single precision keeps whole levels exact while the largest possible result stays well
// inside float's 24-bit mantissa.
constexpr double FLOAT_SAFE_BOUND = 1 << 20;

struct Weights {
    float m[20];
    std::uint32_t alphaFloor;
};

inline std::int32_t clampedLevel(float value) {
    // Truncating value + 0.5 rounds halves up for value ≥ 0; negative values clamp to 0 anyway.
    const auto rounded = static_cast<std::int32_t>(value + 0.5f);
    return std::min(std::max(rounded, 0), 255);
}

// The plain loop below vectorises (eight pixels a step with AVX2): no branches, float channel
// arithmetic, integer clamping. The two clones pick the widest vectors the processor has; the
// AVX2 one is kept free of fused multiply-adds so both give the same bytes.
LUMENO_VECTOR_CLONES void transformSpan(const std::uint32_t* __restrict in, std::uint32_t* __restrict out,
                                        int count, const Weights& w) {
    const float* m = w.m;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = in[i];
        const float r = static_cast<float>((p >> 16) & 0xFFu);
        const float g = static_cast<float>((p >> 8) & 0xFFu);
        const float b = static_cast<float>(p & 0xFFu);
        const float a = static_cast<float>(p >> 24);
        const std::int32_t ro = clampedLevel(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
        const std::int32_t go = clampedLevel(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
        const std::int32_t bo = clampedLevel(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
        const std::int32_t ao = clampedLevel(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
        out[i] = (static_cast<std::uint32_t>(ao) << 24) | (static_cast<std::uint32_t>(ro) << 16) |
                 (static_cast<std::uint32_t>(go) << 8) | static_cast<std::uint32_t>(bo) | w.alphaFloor;
    }
}

// The common case of colour work: alpha is neither read by the colours nor changed, which saves
// a quarter of the arithmetic.
LUMENO_VECTOR_CLONES void transformColorSpan(const std::uint32_t* __restrict in,
                                             std::uint32_t* __restrict out, int count, const Weights& w) {
    const float* m = w.m;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = in[i];
        const float r = static_cast<float>((p >> 16) & 0xFFu);
        const float g = static_cast<float>((p >> 8) & 0xFFu);
        const float b = static_cast<float>(p & 0xFFu);
        const std::int32_t ro = clampedLevel(m[0] * r + m[1] * g + m[2] * b + m[4]);
        const std::int32_t go = clampedLevel(m[5] * r + m[6] * g + m[7] * b + m[9]);
        const std::int32_t bo = clampedLevel(m[10] * r + m[11] * g + m[12] * b + m[14]);
        out[i] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(ro) << 16) |
                 (static_cast<std::uint32_t>(go) << 8) | static_cast<std::uint32_t>(bo) | w.alphaFloor;
    }
}

void transformSpanExactly(const std::uint32_t* in, std::uint32_t* out, int count, const double* m,
                          std::uint32_t alphaFloor) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = in[i];
        const double c[4] = {double(pixel::red(p)), double(pixel::green(p)), double(pixel::blue(p)),
                             double(pixel::alpha(p))};
        std::uint32_t o[4];
        for (int row = 0; row < 4; ++row) {
            const double* w = m + 5 * row;
            o[row] = pixel::level(w[0] * c[0] + w[1] * c[1] + w[2] * c[2] + w[3] * c[3] + w[4]);
        }
        out[i] = pixel::pack(o[3], o[0], o[1], o[2]) | alphaFloor;
    }
}

bool keepsAlpha(const ColorMatrixFilter::Matrix& m) {
    return m[3] == 0 && m[8] == 0 && m[13] == 0 && m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 &&
           m[19] == 0;
}

bool fitsFloat(const ColorMatrixFilter::Matrix& m) {
    for (int row = 0; row < 4; ++row) {
        double bound = std::abs(m[5 * row + 4]);
        for (int column = 0; column < 4; ++column)
            bound += 255 * std::abs(m[5 * row + column]);
        if (!(bound < FLOAT_SAFE_BOUND))
            return false;
    }
    return true;
}

} // namespace

ColorMatrixFilter::ColorMatrixFilter(const Matrix& matrix) : matrix_(matrix) {}

std::unique_ptr<BitmapFilter> ColorMatrixFilter::clone() const {
    return std::make_unique<ColorMatrixFilter>(*this);
}

void ColorMatrixFilter::run(BitmapData& target, const BitmapData& source, int width, int height) const {
    Weights weights;
    std::transform(matrix_.begin(), matrix_.end(), weights.m, [](double v) { return static_cast<float>(v); });
    weights.alphaFloor = pixel::alphaFloor(target.transparent());
    const bool exact = !fitsFloat(matrix_);
    const bool colorOnly = keepsAlpha(matrix_);
    const bool inPlace = &target == &source;

    ThreadPool::forRows(height, width, [&](int first, int end) {
        // In place, each chunk goes through a small buffer so the vector loop never sees its
        // input and output overlap.
        constexpr int CHUNK = 512;
        std::uint32_t buffer[CHUNK];
        for (int y = first; y < end; ++y) {
            const std::uint32_t* in = source.row(y);
            std::uint32_t* out = target.row(y);
            for (int x = 0; x < width; x += CHUNK) {
                const int count = std::min(CHUNK, width - x);
                std::uint32_t* into = inPlace ? buffer : out + x;
                if (exact)
                    transformSpanExactly(in + x, into, count, matrix_.data(), weights.alphaFloor);
                else if (colorOnly)
                    transformColorSpan(in + x, into, count, weights);
                else
                    transformSpan(in + x, into, count, weights);
                if (inPlace)
                    std::copy_n(buffer, count, out + x);
            }
        }
    });
}

} // namespace raster
