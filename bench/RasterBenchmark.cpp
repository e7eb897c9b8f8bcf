// The raster primitives on a camera-size picture, each beside its OpenCV twin in the same run,
// at one thread and with every core. Times are wall-clock per call.

#include "picture/geom/ColorMatrix.h"
#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/filters/color/LevelsCorrection.h"
#include "raster/BlurFilter.h"
#include "raster/ConvolutionFilter.h"
#include "raster/PixelPool.h"
#include "raster/ResampleBilinear.h"
#include "raster/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr int WIDTH = 4032;
constexpr int HEIGHT = 3024;

// Photo-like content: smooth gradients plus noise, partly transparent so no opaque shortcut
// hides work.
const raster::BitmapData& picture() {
    static const raster::BitmapPtr bitmap = [] {
        auto b = std::make_shared<raster::BitmapData>(WIDTH, HEIGHT);
        std::mt19937 random(5);
        for (int y = 0; y < HEIGHT; ++y) {
            std::uint32_t* row = b->row(y);
            for (int x = 0; x < WIDTH; ++x) {
                const std::uint32_t noise = random();
                const std::uint32_t r = (x * 200 / WIDTH + (noise & 31)) & 0xFF;
                const std::uint32_t g = (y * 200 / HEIGHT + ((noise >> 5) & 31)) & 0xFF;
                const std::uint32_t bl = ((x + y) * 100 / (WIDTH + HEIGHT) + ((noise >> 10) & 63)) & 0xFF;
                const std::uint32_t a = 192 + ((noise >> 16) & 63);
                row[x] = (a << 24) | (r << 16) | (g << 8) | bl;
            }
        }
        return b;
    }();
    return *bitmap;
}

cv::Mat matOf(const raster::BitmapData& bitmap) {
    return cv::Mat(bitmap.height(), bitmap.width(), CV_8UC4, const_cast<std::uint32_t*>(bitmap.pixels()));
}

// Range 0 is the thread count for both libraries.
void useThreads(const benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    raster::ThreadPool::setThreadCount(threads);
    cv::setNumThreads(threads);
}

void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * WIDTH * HEIGHT * 4);
}

// A typical adjustment: contrast, brightness, saturation and hue in one matrix.
geom::ColorMatrix adjustment() {
    geom::ColorMatrix m;
    m.adjustContrast(0.3);
    m.adjustBrightness(12);
    m.adjustSaturation(1.35);
    m.adjustHue(25);
    return m;
}

void BM_Memcpy(benchmark::State& state) {
    const raster::BitmapData& source = picture();
    raster::BitmapData target(WIDTH, HEIGHT);
    for (auto _ : state) {
        std::memcpy(target.pixels(), source.pixels(), source.pixelCount() * 4);
        benchmark::DoNotOptimize(target.pixels());
    }
    countBytes(state);
}

// A fresh copy of the picture each call, as a preview or an edit takes one: from the pixel pool,
// which hands back the buffer the last copy freed, and from the system's allocator, every page
// of it faulted in at its first touch.
void BM_FreshCopyPooled(benchmark::State& state) {
    const raster::BitmapData& source = picture();
    for (auto _ : state) {
        raster::BitmapPtr copy = source.clone();
        benchmark::DoNotOptimize(copy->pixels());
    }
    countBytes(state);
    raster::PixelPool::shared().releaseAll();
}

void BM_FreshCopyUnpooled(benchmark::State& state) {
    const raster::BitmapData& source = picture();
    const std::size_t bytes = source.pixelCount() * 4;
    for (auto _ : state) {
        auto* copy = static_cast<std::uint32_t*>(std::malloc(bytes));
        std::memcpy(copy, source.pixels(), bytes);
        benchmark::DoNotOptimize(copy);
        std::free(copy);
    }
    countBytes(state);
}

void BM_ColorMatrix(benchmark::State& state) {
    useThreads(state);
    const raster::ColorMatrixFilter filter = adjustment().filter();
    raster::BitmapData target(WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(target, source);
    countBytes(state);
}

// A matrix that reads and writes alpha too, so the full 4 × 5 loop runs.
void BM_ColorMatrixWithAlpha(benchmark::State& state) {
    useThreads(state);
    geom::ColorMatrix m = adjustment();
    m.setChannels(1, 2, 4, 15);
    const raster::ColorMatrixFilter filter = m.filter();
    raster::BitmapData target(WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(target, source);
    countBytes(state);
}

void BM_OpenCvTransform(benchmark::State& state) {
    useThreads(state);
    const auto& values = adjustment().matrix;
    cv::Mat m(4, 5, CV_64F);
    for (int i = 0; i < 20; ++i)
        m.at<double>(i / 5, i % 5) = values[static_cast<std::size_t>(i)];
    cv::Mat out(HEIGHT, WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::transform(in, out, m);
    countBytes(state);
}

const raster::ConvolutionFilter::Kernel EMBOSS{-4, -2, 0, -2, 2, 2, 0, 2, 4};

void BM_Emboss(benchmark::State& state) {
    useThreads(state);
    const raster::ConvolutionFilter filter(EMBOSS, 2.2);
    raster::BitmapData target(WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(target, source);
    countBytes(state);
}

void BM_OpenCvFilter2D(benchmark::State& state) {
    useThreads(state);
    cv::Mat kernel(3, 3, CV_32F);
    for (int i = 0; i < 9; ++i)
        kernel.at<float>(i / 3, i % 3) = static_cast<float>(EMBOSS[static_cast<std::size_t>(i)] / 2.2);
    cv::Mat out(HEIGHT, WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    countBytes(state);
}

void BM_BoxBlur(benchmark::State& state) {
    useThreads(state);
    const raster::BlurFilter filter(5, 5, 1);
    raster::BitmapData target(WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(target, source);
    countBytes(state);
}

void BM_OpenCvBlur(benchmark::State& state) {
    useThreads(state);
    cv::Mat out(HEIGHT, WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::blur(in, out, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    countBytes(state);
}

constexpr int SMALL_WIDTH = 1224;
constexpr int SMALL_HEIGHT = 918;
constexpr int LARGE_WIDTH = 2600;
constexpr int LARGE_HEIGHT = 1951;

const raster::BitmapData& smallPicture() {
    static const raster::BitmapPtr small = [] {
        raster::ThreadPool::setThreadCount(0);
        return raster::resampleBilinear(picture(), SMALL_WIDTH, SMALL_HEIGHT);
    }();
    return *small;
}

void BM_ResizeDown(benchmark::State& state) {
    const raster::BitmapData& source = picture();
    useThreads(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(raster::resampleBilinear(source, SMALL_WIDTH, SMALL_HEIGHT));
}

void BM_OpenCvResizeDown(benchmark::State& state) {
    useThreads(state);
    cv::Mat out(SMALL_HEIGHT, SMALL_WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::resize(in, out, out.size(), 0, 0, cv::INTER_LINEAR);
}

void BM_ResizeUp(benchmark::State& state) {
    const raster::BitmapData& small = smallPicture();
    useThreads(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(raster::resampleBilinear(small, LARGE_WIDTH, LARGE_HEIGHT));
}

void BM_OpenCvResizeUp(benchmark::State& state) {
    const cv::Mat in = matOf(smallPicture());
    useThreads(state);
    cv::Mat out(LARGE_HEIGHT, LARGE_WIDTH, CV_8UC4);
    for (auto _ : state)
        cv::resize(in, out, out.size(), 0, 0, cv::INTER_LINEAR);
}

// The automatic levels stretch on the channel image: histogram, search and three plane tables.
void BM_LevelsTable(benchmark::State& state) {
    useThreads(state);
    imageprocessing::core::Image image(WIDTH, HEIGHT, imageprocessing::core::ImageFormat::RGB);
    image.loadBitmap(picture());
    for (auto _ : state) {
        imageprocessing::filters::color::LevelsCorrection levels;
        levels.apply(image);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * WIDTH * HEIGHT * 3);
}

void BM_OpenCvLut(benchmark::State& state) {
    useThreads(state);
    cv::Mat table(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec4b>(0, i) = cv::Vec4b(255 - i, i / 2, i, 255);
    cv::Mat out(HEIGHT, WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::LUT(in, table, out);
    countBytes(state);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1);
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    if (all > 1)
        b->Arg(all);
    b->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshCopyPooled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshCopyUnpooled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorMatrix)->Apply(threadCounts);
BENCHMARK(BM_ColorMatrixWithAlpha)->Apply(threadCounts);
BENCHMARK(BM_OpenCvTransform)->Apply(threadCounts);
BENCHMARK(BM_Emboss)->Apply(threadCounts);
BENCHMARK(BM_OpenCvFilter2D)->Apply(threadCounts);
BENCHMARK(BM_BoxBlur)->Apply(threadCounts);
BENCHMARK(BM_OpenCvBlur)->Apply(threadCounts);
BENCHMARK(BM_ResizeDown)->Apply(threadCounts);
BENCHMARK(BM_OpenCvResizeDown)->Apply(threadCounts);
BENCHMARK(BM_ResizeUp)->Apply(threadCounts);
BENCHMARK(BM_OpenCvResizeUp)->Apply(threadCounts);
BENCHMARK(BM_LevelsTable)->Apply(threadCounts);
BENCHMARK(BM_OpenCvLut)->Apply(threadCounts);
