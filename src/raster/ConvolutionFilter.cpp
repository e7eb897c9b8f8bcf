#include "raster/ConvolutionFilter.h"

#include "raster/Pixel.h"
#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

#include <algorithm>
#include <vector>

namespace raster {

namespace {

// One source row split into float planes with one pixel of padding on each side, so the
// kernel's left and right taps read plain memory.
struct PlaneRow {
    std::vector<float> channel[4];

    explicit PlaneRow(int width) {
        for (auto& plane : channel)
            plane.resize(static_cast<std::size_t>(width) + 2);
    }
};

struct Settings {
    float k[9];
    float scale;
    float bias;
    bool clamp;
    bool premultiplied;
    std::uint32_t outside;
    std::uint32_t alphaFloor;
};

inline std::int32_t clampedLevel(float value) {
    const auto rounded = static_cast<std::int32_t>(value + 0.5f);
    return std::min(std::max(rounded, 0), 255);
}

void fillPlaneRow(PlaneRow& planes, const std::uint32_t* row, int width, const Settings& s) {
    float* r = planes.channel[0].data() + 1;
    float* g = planes.channel[1].data() + 1;
    float* b = planes.channel[2].data() + 1;
    float* a = planes.channel[3].data() + 1;
    if (!row) {
        // A row above or below the picture without clamping: all outside colour.
        for (int x = -1; x <= width; ++x) {
            r[x] = float(pixel::red(s.outside));
            g[x] = float(pixel::green(s.outside));
            b[x] = float(pixel::blue(s.outside));
            a[x] = float(pixel::alpha(s.outside));
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            r[x] = float((p >> 16) & 0xFFu);
            g[x] = float((p >> 8) & 0xFFu);
            b[x] = float(p & 0xFFu);
            a[x] = float(p >> 24);
        }
        const std::uint32_t outsideLevels[4] = {pixel::red(s.outside), pixel::green(s.outside),
                                                pixel::blue(s.outside), pixel::alpha(s.outside)};
        for (int c = 0; c < 4; ++c) {
            float* plane = planes.channel[c].data() + 1;
            const float outside = float(outsideLevels[c]);
            plane[-1] = s.clamp ? plane[0] : outside;
            plane[width] = s.clamp ? plane[width - 1] : outside;
        }
    }
    if (s.premultiplied) {
        for (int x = -1; x <= width; ++x) {
            const float alpha = a[x] / 255.0f;
            r[x] *= alpha;
            g[x] *= alpha;
            b[x] *= alpha;
        }
    }
}

// out[x] = Σ k · plane(x + i − 1, row j) for one channel, the sum scaled and biased.
LUMENO_VECTOR_CLONES void convolvePlane(const float* __restrict up, const float* __restrict mid,
                                        const float* __restrict down, float* __restrict out, int width,
                                        const Settings& s) {
    const float* k = s.k;
    for (int x = 0; x < width; ++x) {
        const float sum = k[0] * up[x] + k[1] * up[x + 1] + k[2] * up[x + 2] + k[3] * mid[x] +
                          k[4] * mid[x + 1] + k[5] * mid[x + 2] + k[6] * down[x] + k[7] * down[x + 1] +
                          k[8] * down[x + 2];
        out[x] = sum * s.scale + s.bias;
    }
}

// Alpha comes from the row's own alpha plane rather than the source pixels, which in place are
// the very pixels being written.
LUMENO_VECTOR_CLONES void packKeepingAlpha(const float* __restrict r, const float* __restrict g,
                                           const float* __restrict b, const float* __restrict a,
                                           std::uint32_t* __restrict out, int width,
                                           std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        out[x] = (static_cast<std::uint32_t>(static_cast<std::int32_t>(a[x])) << 24) |
                 (static_cast<std::uint32_t>(clampedLevel(r[x])) << 16) |
                 (static_cast<std::uint32_t>(clampedLevel(g[x])) << 8) |
                 static_cast<std::uint32_t>(clampedLevel(b[x])) | alphaFloor;
    }
}

void packPremultiplied(const float* r, const float* g, const float* b, const float* a, std::uint32_t* out,
                       int width, std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        const double alpha = std::clamp(double(a[x]), 0.0, 255.0);
        const std::uint32_t level = pixel::level(alpha);
        if (level == 0) {
            out[x] = alphaFloor;
            continue;
        }
        const double unpremultiply = 255.0 / alpha;
        out[x] = pixel::pack(level, pixel::level(r[x] * unpremultiply), pixel::level(g[x] * unpremultiply),
                             pixel::level(b[x] * unpremultiply)) |
                 alphaFloor;
    }
}

// Rows of a picture filtered in place that lie next to bands: each band keeps its first and last
// row here before any band writes, so its neighbours still read them as they were.
using SavedRows = std::vector<std::vector<std::uint32_t>>;

void convolveRows(BitmapData& target, const BitmapData& source, int width, int first, int end,
                  const Settings& s, const SavedRows* saved) {
    const int sourceHeight = source.height();
    const int sourceWidth = source.width();
    std::vector<PlaneRow> ring(3, PlaneRow(sourceWidth));
    std::vector<float> result[4];
    for (auto& plane : result)
        plane.resize(static_cast<std::size_t>(width));
    auto sourceRow = [&](int y) -> const std::uint32_t* {
        if (!s.clamp && (y < 0 || y >= sourceHeight))
            return nullptr;
        y = std::clamp(y, 0, sourceHeight - 1);
        if (saved && (y < first || y >= end))
            return (*saved)[static_cast<std::size_t>(y)].data();
        return source.row(y);
    };
    fillPlaneRow(ring[0], sourceRow(first - 1), sourceWidth, s);
    fillPlaneRow(ring[1], sourceRow(first), sourceWidth, s);
    const int channels = s.premultiplied ? 4 : 3;
    for (int y = first; y < end; ++y) {
        PlaneRow& up = ring[(y - first) % 3];
        PlaneRow& mid = ring[(y - first + 1) % 3];
        PlaneRow& down = ring[(y - first + 2) % 3];
        fillPlaneRow(down, sourceRow(y + 1), sourceWidth, s);
        for (int c = 0; c < channels; ++c)
            convolvePlane(up.channel[c].data(), mid.channel[c].data(), down.channel[c].data(),
                          result[c].data(), width, s);
        if (s.premultiplied)
            packPremultiplied(result[0].data(), result[1].data(), result[2].data(), result[3].data(),
                              target.row(y), width, s.alphaFloor);
        else
            packKeepingAlpha(result[0].data(), result[1].data(), result[2].data(), mid.channel[3].data() + 1,
                             target.row(y), width, s.alphaFloor);
    }
}

} // namespace

ConvolutionFilter::ConvolutionFilter() : matrix_{0, 0, 0, 0, 1, 0, 0, 0, 0} {}

ConvolutionFilter::ConvolutionFilter(const Kernel& matrix, double divisor, double bias, bool preserveAlpha,
                                     Edges edges, std::uint32_t outsideColor)
    : matrix_(matrix), divisor_(divisor), bias_(bias), preserveAlpha_(preserveAlpha), edges_(edges),
      outsideColor_(outsideColor) {}

std::unique_ptr<BitmapFilter> ConvolutionFilter::clone() const {
    return std::make_unique<ConvolutionFilter>(*this);
}

void ConvolutionFilter::run(BitmapData& target, const BitmapData& source, int width, int height) const {
    Settings s{};
    std::transform(matrix_.begin(), matrix_.end(), s.k, [](double v) { return static_cast<float>(v); });
    s.scale = static_cast<float>(1.0 / (divisor_ == 0 ? 1.0 : divisor_));
    s.bias = static_cast<float>(bias_);
    s.clamp = edges_ == Edges::Clamp;
    s.premultiplied = !preserveAlpha_;
    s.outside = outsideColor_;
    s.alphaFloor = pixel::alphaFloor(target.transparent());
    // Each band converts the row above and below it again and sets up its own rows; bands of four
    // times the usual height keep that a small part of the work.
    const std::size_t cost = static_cast<std::size_t>(std::max(width / 4, 1));
    // Every output row reads three input rows. Within a band a row is read before it is written;
    // across bands, in place, the rows at the band edges are kept first (the split depends only
    // on the row count and cost, so both runs cut the same bands).
    SavedRows saved;
    if (&target == &source) {
        saved.resize(static_cast<std::size_t>(height));
        ThreadPool::forRows(height, cost, [&](int first, int end) {
            for (int y : {first, end - 1})
                saved[static_cast<std::size_t>(y)].assign(source.row(y), source.row(y) + source.width());
        });
    }
    ThreadPool::forRows(height, cost, [&](int first, int end) {
        convolveRows(target, source, width, first, end, s, saved.empty() ? nullptr : &saved);
    });
}

} // namespace raster
