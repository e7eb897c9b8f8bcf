/*
 * Runs each raster operation with one thread and again with 2, 3 and 8, and requires identical
 * pixels, so that cutting the work into bands cannot show in the result. An Operation turns a
 * source bitmap into a new result, which lets one test body serve filters, resampling, drawing and
 * gradients alike. A separate test checks the row scheduler itself. The thread count is global, so
 * it is put back to the default after each test.
 */
#include "raster/BlurFilter.h"
#include "raster/ColorMatrixFilter.h"
#include "raster/ConvolutionFilter.h"
#include "raster/DrawBitmap.h"
#include "raster/RadialGradient.h"
#include "raster/ResampleBilinear.h"
#include "raster/SharpenFilter.h"
#include "raster/ThreadPool.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace raster {
namespace {

// Large enough to be cut into many bands, with a width that divides into nothing evenly.
constexpr int WIDTH = 523;
constexpr int HEIGHT = 389;

// run is called several times on the same source and must start from equal pixels each time;
// otherwise a difference between results would say nothing about the threads.
struct Operation {
    std::string name;
    std::function<BitmapPtr(const BitmapData&)> run;
};

void PrintTo(const Operation& operation, std::ostream* os) {
    *os << operation.name;
}

BitmapPtr filtered(const BitmapData& source, const BitmapFilter& filter) {
    auto target = std::make_shared<BitmapData>(source.width(), source.height());
    filter.apply(*target, source);
    return target;
}

class AnyThreadCount : public testing::TestWithParam<Operation> {
protected:
    // Zero selects the default count again. This runs after a failed test too, so later tests do
    // not inherit its setting.
    void TearDown() override { ThreadPool::setThreadCount(0); }
};

TEST_P(AnyThreadCount, GivesTheSameBytes) {
    const auto source = fixtures::noiseBitmap(WIDTH, HEIGHT, 21);
    ThreadPool::setThreadCount(1);
    // The single-threaded result is the reference, as no other worker can affect it.
    const BitmapPtr reference = GetParam().run(*source);
    for (int threads : {2, 3, 8}) {
        ThreadPool::setThreadCount(threads);
        EXPECT_TRUE(fixtures::samePixels(*GetParam().run(*source), *reference)) << threads << " threads";
    }
}

// The operation names become test names, so they are written without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Primitives, AnyThreadCount,
    testing::Values(
        Operation{"colorMatrix",
                  [](const BitmapData& s) {
                      return filtered(s, ColorMatrixFilter({0.3, 0.6, 0.1, 0, 5,  0.3, 0.6, 0.1, 0, 0,
                                                            0.3, 0.6, 0.1, 0, -5, 0,   0,   0,   1, 0}));
                  }},
        Operation{"convolution",
                  [](const BitmapData& s) {
                      return filtered(s, ConvolutionFilter({-4, -2, 0, -2, 2, 2, 0, 2, 4}, 2.2, 0, false));
                  }},
        // Tall enough for several of the convolution's bands, whose edge rows must be read
        // before a neighbour writes them.
        Operation{"convolutionInPlace",
                  [](const BitmapData&) {
                      // The shared source is ignored here. The fixed seed 5 makes the same picture
                      // on every call, and the filter then overwrites it.
                      auto bitmap = fixtures::noiseBitmap(200, 2000, 5);
                      ConvolutionFilter({-4, -2, 0, -2, 2, 2, 0, 2, 4}, 2.2).apply(*bitmap);
                      return bitmap;
                  }},
        Operation{"sharpen", [](const BitmapData& s) { return filtered(s, SharpenFilter(12.5)); }},
        Operation{"blur", [](const BitmapData& s) { return filtered(s, BlurFilter(7.3, 4.6, 3)); }},
        Operation{"blurOnce", [](const BitmapData& s) { return filtered(s, BlurFilter(3.5, 6.2, 1)); }},
        Operation{"resample", [](const BitmapData& s) { return resampleBilinear(s, 700, 251); }},
        Operation{"draw",
                  [](const BitmapData& s) {
                      // Drawing blends with what the target holds, so each run needs a new target
                      // with the same noise.
                      auto target = fixtures::noiseBitmap(WIDTH, HEIGHT, 4);
                      DrawOptions options;
                      options.transform =
                          AffineTransform::rotation(0.3).then(AffineTransform::scaling(1.7, 1.2));
                      options.sampling = Sampling::Bilinear;
                      options.alpha = 0.6;
                      options.blend = BlendMode::Overlay;
                      drawBitmap(*target, s, options);
                      return target;
                  }},
        Operation{"gradient",
                  [](const BitmapData& s) {
                      // The gradient paints in place, so it works on a clone and leaves the source
                      // for the next run.
                      auto target = s.clone();
                      RadialGradient({{0x000000, 0, 20}, {0x102030, 0.7, 80}},
                                     AffineTransform::translation(260, 190))
                          .paint(*target);
                      return target;
                  }}),
    [](const auto& info) { return info.param.name; });

TEST(ThreadPool, RunsEveryRowOnceAndNestedJobsInline) {
    ThreadPool::setThreadCount(4);
    std::vector<int> hits(1000, 0);
    ThreadPool::forRows(1000, 500, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // The plain increment needs no lock as long as the bands do not overlap, because each
            // row has its own element. A row run twice or left out would end with a count other
            // than 1.
            ++hits[static_cast<std::size_t>(y)];
            // A job from inside a task must not wait for the busy workers.
            ThreadPool::forRows(100, 1000, [](int, int) {});
        }
    });
    ThreadPool::setThreadCount(0);
    for (int h : hits)
        ASSERT_EQ(h, 1);
    // Setting zero must have restored the default, which has to lie between 1 and 8 on whatever
    // machine runs this.
    EXPECT_EQ(ThreadPool::threadCount(), ThreadPool::defaultThreadCount());
    EXPECT_GE(ThreadPool::defaultThreadCount(), 1);
    EXPECT_LE(ThreadPool::defaultThreadCount(), 8);
}

} // namespace
} // namespace raster
