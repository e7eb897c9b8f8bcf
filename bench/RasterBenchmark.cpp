// The raster primitives on a camera-size picture, each beside its OpenCV twin in the same run,
// at one thread and with every core, warm (one output reused) and cold (a fresh output every
// call, as lumeno-batch runs an operation in a fresh process). OpenCV functions that run on one
// thread are split in row bands over cv::parallel_for_, so that N threads means N on both
// sides. Times are wall-clock per call.

#include "picture/geom/ColorMatrix.h"
#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/filters/color/LevelsCorrection.h"
#include "picture/utils/ImageProcessing.h"
#include "raster/BlurFilter.h"
#include "raster/ConvolutionFilter.h"
#include "raster/PixelPool.h"
#include "raster/ResampleBilinear.h"
#include "raster/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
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

// Range 1: 0 for warm, 1 for cold.
bool isCold(const benchmark::State& state) {
    return state.range(1) != 0;
}

// Range 0 is the thread count for both libraries. A cold case also stops glibc from keeping
// freed blocks of a few megabytes on its heap for the next call (its threshold for mapping a
// block of its own follows the largest block freed): a fresh process has no such blocks.
void useThreads(const benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    raster::ThreadPool::setThreadCount(threads);
    cv::setNumThreads(threads);
    if (state.range(1) != 0)
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

// Before every cold call, outside the timing: the pixel pool lets go of what the last call
// freed, so every block is new to the process, as in a fresh lumeno-batch run.
void forgetBuffers(benchmark::State& state) {
    if (!isCold(state))
        return;
    state.PauseTiming();
    raster::PixelPool::shared().releaseAll();
    state.ResumeTiming();
}

// The output of a call: the same one warm, a fresh one cold.
class Output {
public:
    Output(benchmark::State& state, int width, int height)
        : state_(state), width_(width), height_(height),
          kept_(raster::BitmapData::forOverwrite(width, height, true)) {}

    raster::BitmapData& next() {
        if (isCold(state_)) {
            kept_.reset();
            forgetBuffers(state_);
            kept_ = raster::BitmapData::forOverwrite(width_, height_, true);
        }
        return *kept_;
    }

private:
    benchmark::State& state_;
    int width_;
    int height_;
    raster::BitmapPtr kept_;
};

// An OpenCV output: cold, a fresh matrix the function allocates itself.
cv::Mat& nextMat(benchmark::State& state, cv::Mat& kept) {
    if (isCold(state))
        kept.release();
    return kept;
}

// fn(inputRows, outputRows) over row bands on OpenCV's pool. The bands are views into the whole
// matrices, so filters still read the rows beyond a band's edges, as on the whole picture.
template <typename Fn> void inBands(const cv::Mat& in, cv::Mat& out, int type, Fn fn) {
    out.create(in.rows, in.cols, type);
    // Bands of about 64 rows: OpenCV would otherwise cut one stripe a row, each with its own
    // set-up and border rows.
    cv::parallel_for_(
        cv::Range(0, in.rows),
        [&](const cv::Range& rows) {
            cv::Mat band = out.rowRange(rows.start, rows.end);
            fn(in.rowRange(rows.start, rows.end), band);
        },
        std::max(in.rows / 64.0, 1.0));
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
    Output output(state, WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(output.next(), source);
    countBytes(state);
}

// A matrix that reads and writes alpha too, so the full 4 × 5 loop runs.
void BM_ColorMatrixWithAlpha(benchmark::State& state) {
    useThreads(state);
    geom::ColorMatrix m = adjustment();
    m.setChannels(1, 2, 4, 15);
    const raster::ColorMatrixFilter filter = m.filter();
    Output output(state, WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(output.next(), source);
    countBytes(state);
}

cv::Mat transformOf(int rows, int columns) {
    const auto& values = adjustment().matrix;
    cv::Mat m(rows, columns, CV_64F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            m.at<double>(r, c) = values[static_cast<std::size_t>(r * 5 + (c == columns - 1 ? 4 : c))];
    return m;
}

// The full 4 × 5 matrix on four channels.
void BM_OpenCvTransform(benchmark::State& state) {
    useThreads(state);
    const cv::Mat m = transformOf(4, 5);
    cv::Mat out;
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        inBands(in, nextMat(state, out), CV_8UC4,
                [&](const cv::Mat& from, cv::Mat& to) { cv::transform(from, to, m); });
    countBytes(state);
}

// The same work as the colour-only matrix: three channels through a 3 × 4 matrix.
void BM_OpenCvTransformColours(benchmark::State& state) {
    useThreads(state);
    const cv::Mat m = transformOf(3, 4);
    cv::Mat rgb;
    cv::cvtColor(matOf(picture()), rgb, cv::COLOR_BGRA2BGR);
    cv::Mat out;
    for (auto _ : state)
        inBands(rgb, nextMat(state, out), CV_8UC3,
                [&](const cv::Mat& from, cv::Mat& to) { cv::transform(from, to, m); });
    countBytes(state);
}

const raster::ConvolutionFilter::Kernel EMBOSS{-4, -2, 0, -2, 2, 2, 0, 2, 4};

void BM_Emboss(benchmark::State& state) {
    useThreads(state);
    const raster::ConvolutionFilter filter(EMBOSS, 2.2);
    Output output(state, WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(output.next(), source);
    countBytes(state);
}

void BM_OpenCvFilter2D(benchmark::State& state) {
    useThreads(state);
    cv::Mat kernel(3, 3, CV_32F);
    for (int i = 0; i < 9; ++i)
        kernel.at<float>(i / 3, i % 3) = static_cast<float>(EMBOSS[static_cast<std::size_t>(i)] / 2.2);
    cv::Mat out;
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        inBands(in, nextMat(state, out), CV_8UC4, [&](const cv::Mat& from, cv::Mat& to) {
            cv::filter2D(from, to, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        });
    countBytes(state);
}

void BM_BoxBlur(benchmark::State& state) {
    useThreads(state);
    const raster::BlurFilter filter(5, 5, 1);
    Output output(state, WIDTH, HEIGHT);
    const raster::BitmapData& source = picture();
    for (auto _ : state)
        filter.apply(output.next(), source);
    countBytes(state);
}

void BM_OpenCvBlur(benchmark::State& state) {
    useThreads(state);
    cv::Mat out;
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        inBands(in, nextMat(state, out), CV_8UC4, [&](const cv::Mat& from, cv::Mat& to) {
            cv::blur(from, to, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        });
    countBytes(state);
}

// lumeno-batch's --box-blur 4,4,1 and --emboss work in place on the decoded picture: warm on a
// copy kept from call to call, cold on a fresh copy each call (made outside the timing).
raster::BitmapData& inPlaceInput(benchmark::State& state, raster::BitmapPtr& kept) {
    state.PauseTiming();
    if (isCold(state)) {
        kept.reset();
        raster::PixelPool::shared().releaseAll();
    }
    if (!kept)
        kept = picture().clone();
    else
        kept->copyPixels(picture(), {0, 0, WIDTH, HEIGHT}, {0, 0});
    state.ResumeTiming();
    return *kept;
}

void BM_BoxBlurInPlace(benchmark::State& state) {
    useThreads(state);
    const raster::BlurFilter filter(4, 4, 1);
    raster::BitmapPtr bitmap;
    for (auto _ : state)
        filter.apply(inPlaceInput(state, bitmap));
    countBytes(state);
}

// The emboss of the effects and of lumeno-batch, through the channel image.
void BM_EmbossEffect(benchmark::State& state) {
    useThreads(state);
    raster::BitmapPtr bitmap;
    for (auto _ : state)
        utils::ImageProcessing::emboss(inPlaceInput(state, bitmap));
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

// The picture without its alpha, as a camera photo comes: the shrink takes its opaque way.
const raster::BitmapData& opaquePicture() {
    static const raster::BitmapPtr opaque = [] {
        auto b = std::make_shared<raster::BitmapData>(WIDTH, HEIGHT, false);
        b->copyPixels(picture());
        return b;
    }();
    return *opaque;
}

// The resample makes its own output, which the pixel pool hands back warm; cold, the pool is
// emptied before each call.
void resizeDown(benchmark::State& state, const raster::BitmapData& source) {
    useThreads(state);
    for (auto _ : state) {
        forgetBuffers(state);
        benchmark::DoNotOptimize(raster::resampleBilinear(source, SMALL_WIDTH, SMALL_HEIGHT));
    }
}

void BM_ResizeDown(benchmark::State& state) {
    resizeDown(state, picture());
}

void BM_ResizeDownOpaque(benchmark::State& state) {
    resizeDown(state, opaquePicture());
}

void BM_OpenCvResizeDown(benchmark::State& state) {
    useThreads(state);
    cv::Mat out(SMALL_HEIGHT, SMALL_WIDTH, CV_8UC4);
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::resize(in, nextMat(state, out), cv::Size(SMALL_WIDTH, SMALL_HEIGHT), 0, 0, cv::INTER_LINEAR);
}

void BM_ResizeUp(benchmark::State& state) {
    const raster::BitmapData& small = smallPicture();
    useThreads(state);
    for (auto _ : state) {
        forgetBuffers(state);
        benchmark::DoNotOptimize(raster::resampleBilinear(small, LARGE_WIDTH, LARGE_HEIGHT));
    }
}

void BM_OpenCvResizeUp(benchmark::State& state) {
    const cv::Mat in = matOf(smallPicture());
    useThreads(state);
    cv::Mat out(LARGE_HEIGHT, LARGE_WIDTH, CV_8UC4);
    for (auto _ : state)
        cv::resize(in, nextMat(state, out), cv::Size(LARGE_WIDTH, LARGE_HEIGHT), 0, 0, cv::INTER_LINEAR);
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

// Levels from a histogram as the stretch finds them: each end where 0.6 % of the samples lie
// beyond it, and a straight ramp between.
cv::Mat stretchTable(const cv::Mat& histogram) {
    const double clip = cv::sum(histogram)[0] * 0.006;
    int low = 0;
    for (double sum = 0; low < 255 && (sum += histogram.at<float>(low)) < clip;)
        ++low;
    int high = 255;
    for (double sum = 0; high > low + 1 && (sum += histogram.at<float>(high)) < clip;)
        --high;
    cv::Mat table(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        table.at<std::uint8_t>(i) = cv::saturate_cast<std::uint8_t>((i - low) * 255.0 / (high - low) + 0.5);
    return table;
}

void histogramAndLut(cv::Mat& plane) {
    constexpr int DETAIL = imageprocessing::core::Histogram::DETAIL;
    const cv::Mat grid((plane.rows + DETAIL - 1) / DETAIL, plane.cols / DETAIL, CV_8UC(DETAIL), plane.data,
                       plane.step[0] * DETAIL);
    std::mutex merge;
    cv::Mat histogram = cv::Mat::zeros(256, 1, CV_32F);
    cv::parallel_for_(
        cv::Range(0, grid.rows),
        [&](const cv::Range& rows) {
            const cv::Mat band = grid.rowRange(rows.start, rows.end);
            const int channel = 0;
            const int bins = 256;
            const float range[] = {0, 256};
            const float* ranges[] = {range};
            cv::Mat counts;
            cv::calcHist(&band, 1, &channel, cv::Mat(), counts, 1, &bins, ranges);
            const std::lock_guard<std::mutex> lock(merge);
            histogram += counts;
        },
        std::max(grid.rows / 64.0, 1.0));
    cv::LUT(plane, stretchTable(histogram), plane);
}

// The same work in OpenCV: per plane, the histogram on the same grid (every fourth value of
// every fourth row, read as channel 0 of a four-channel view) and a table over the plane.
void BM_OpenCvHistogramAndLut(benchmark::State& state) {
    useThreads(state);
    constexpr int DETAIL = imageprocessing::core::Histogram::DETAIL;
    static_assert(WIDTH % DETAIL == 0);
    std::vector<cv::Mat> planes;
    cv::split(matOf(picture()), planes);
    planes.resize(3);
    for (auto _ : state)
        for (cv::Mat& plane : planes)
            histogramAndLut(plane);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * WIDTH * HEIGHT * 3);
}

// The peer of lumeno-batch's --auto-brightness as a whole: the pixels split into planes, each
// plane's histogram and table, the planes merged into the output; fresh planes and output every
// call when cold.
void BM_OpenCvLevelsOnPixels(benchmark::State& state) {
    useThreads(state);
    const cv::Mat in = matOf(picture());
    std::vector<cv::Mat> planes;
    cv::Mat out;
    for (auto _ : state) {
        if (isCold(state))
            planes.clear();
        cv::split(in, planes);
        for (int c = 0; c < 3; ++c)
            histogramAndLut(planes[static_cast<std::size_t>(c)]);
        cv::merge(planes, nextMat(state, out));
    }
    countBytes(state);
}

// lumeno-batch's --auto-brightness: the channel image made from the bitmap, the levels, and
// the planes written back.
void BM_LevelsEffect(benchmark::State& state) {
    useThreads(state);
    raster::BitmapPtr bitmap;
    for (auto _ : state)
        utils::ImageProcessing::autoBrightness(inPlaceInput(state, bitmap));
    countBytes(state);
}

void BM_OpenCvLut(benchmark::State& state) {
    useThreads(state);
    cv::Mat table(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec4b>(0, i) = cv::Vec4b(255 - i, i / 2, i, 255);
    cv::Mat out;
    const cv::Mat in = matOf(picture());
    for (auto _ : state)
        cv::LUT(in, table, nextMat(state, out));
    countBytes(state);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    for (int cold : {0, 1}) {
        b->Args({1, cold});
        if (all > 1)
            b->Args({all, cold});
    }
    b->ArgNames({"threads", "cold"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshCopyPooled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshCopyUnpooled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorMatrix)->Apply(threadCounts);
BENCHMARK(BM_ColorMatrixWithAlpha)->Apply(threadCounts);
BENCHMARK(BM_OpenCvTransform)->Apply(threadCounts);
BENCHMARK(BM_OpenCvTransformColours)->Apply(threadCounts);
BENCHMARK(BM_Emboss)->Apply(threadCounts);
BENCHMARK(BM_OpenCvFilter2D)->Apply(threadCounts);
BENCHMARK(BM_EmbossEffect)->Apply(threadCounts);
BENCHMARK(BM_BoxBlur)->Apply(threadCounts);
BENCHMARK(BM_OpenCvBlur)->Apply(threadCounts);
BENCHMARK(BM_BoxBlurInPlace)->Apply(threadCounts);
BENCHMARK(BM_ResizeDown)->Apply(threadCounts);
BENCHMARK(BM_ResizeDownOpaque)->Apply(threadCounts);
BENCHMARK(BM_OpenCvResizeDown)->Apply(threadCounts);
BENCHMARK(BM_ResizeUp)->Apply(threadCounts);
BENCHMARK(BM_OpenCvResizeUp)->Apply(threadCounts);
BENCHMARK(BM_LevelsTable)->Apply(threadCounts);
BENCHMARK(BM_OpenCvHistogramAndLut)->Apply(threadCounts);
BENCHMARK(BM_LevelsEffect)->Apply(threadCounts);
BENCHMARK(BM_OpenCvLevelsOnPixels)->Apply(threadCounts);
BENCHMARK(BM_OpenCvLut)->Apply(threadCounts);
