/*
 * Times the photo tools, the import sharpening and the export resampling on the 1632 × 918
 * generated photo, with fixed settings so that repeated runs do the same work. Tools that write a
 * working copy from a const source go through runPreview; the others have their own loop, because
 * they change a bitmap in place, keep steps between passes or return a new result. Each case
 * builds its input before the loop, outside the measured time, and sets the thread count itself,
 * so it can also be run alone.
 */
#include "ToolBenchPicture.h"
#include "picture/tools/BlemishRemoval.h"
#include "picture/tools/BrightnessContrast.h"
#include "picture/tools/ColorChannels.h"
#include "picture/tools/Crop.h"
#include "picture/tools/ExportScaling.h"
#include "picture/tools/ImportScaling.h"
#include "picture/tools/RedEyeCorrection.h"
#include "picture/tools/RotationSteps.h"
#include "picture/tools/SaturationHue.h"
#include "picture/tools/SepiaTone.h"
#include "picture/tools/Sharpness.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"

#include <benchmark/benchmark.h>

namespace {

using raster::BitmapData;
using raster::BitmapPtr;

// One preview of a slider or toggle dialog: the working copy written from the source.
template <typename Preview> void runPreview(benchmark::State& state, Preview preview) {
    bench::useOneThread();
    const BitmapPtr source = bench::toolBenchPicture();
    // Allocated once and handed to every pass, so a preview's time leaves out this allocation.
    BitmapData working(source->width(), source->height());
    for (auto _ : state) {
        preview(working, *source);
        // Makes the result count as used; without it the compiler could drop work whose output
        // nobody reads.
        benchmark::DoNotOptimize(working.pixels());
    }
}

void BM_ToolBrightnessContrast(benchmark::State& state) {
    runPreview(state,
               [](BitmapData& w, const BitmapData& s) { tools::BrightnessContrast::apply(w, s, 20, 0.3); });
}

void BM_ToolSaturationHue(benchmark::State& state) {
    runPreview(state, [](BitmapData& w, const BitmapData& s) { tools::SaturationHue::apply(w, s, 1.4, 40); });
}

// The same call as in BM_ToolBlur with 80 in place of 0. The 1632 and 918 repeat the size of
// toolBenchPicture and have to change with it.
void BM_ToolSharpen(benchmark::State& state) {
    runPreview(state,
               [](BitmapData& w, const BitmapData& s) { tools::Sharpness::apply(w, s, 80, 1632, 918); });
}

void BM_ToolBlur(benchmark::State& state) {
    // The left end of the slider: the strongest blur at this displayed size.
    runPreview(state,
               [](BitmapData& w, const BitmapData& s) { tools::Sharpness::apply(w, s, 0, 1632, 918); });
}

void BM_ToolColorChannels(benchmark::State& state) {
    runPreview(state, [](BitmapData& w, const BitmapData& s) { tools::ColorChannels::apply(w, s, 3, 2, 4); });
}

void BM_ToolAdvancedSepia(benchmark::State& state) {
    runPreview(state,
               [](BitmapData& w, const BitmapData& s) { tools::SepiaTone::apply(w, s, 0.3, 0.35, 0.65); });
}

void BM_ToolAdvancedVignette(benchmark::State& state) {
    runPreview(state,
               [](BitmapData& w, const BitmapData& s) { tools::VignetteTone::apply(w, s, 0.25, 0.75, 0.5); });
}

void BM_ToolVintagePhoto(benchmark::State& state) {
    // Built once before the loop, so its construction is not timed. The lambda holds it by
    // reference, which works because runPreview returns before tone goes out of scope.
    const tools::VintageTone tone;
    runPreview(state, [&](BitmapData& w, const BitmapData& s) { tone.apply(w, s, 0.35, 0.4, 0.75); });
}

void BM_ToolRedEye(benchmark::State& state) {
    bench::useOneThread();
    const BitmapPtr working = bench::toolBenchPicture();
    const std::vector<utils::CircleMark> marks{{600, 400, 40, 40}, {900, 410, 40, 40}};
    for (auto _ : state) {
        // Drawn anew in each pass, so the figure covers rendering and releasing the mask as well
        // as the correction.
        const BitmapPtr mask =
            tools::RedEyeCorrection::renderMask(working->width(), working->height(), marks);
        benchmark::DoNotOptimize(tools::RedEyeCorrection::correct(*working, *mask));
    }
}

void BM_ToolBlemish(benchmark::State& state) {
    bench::useOneThread();
    const BitmapPtr source = bench::toolBenchPicture();
    // The copy is made before the loop to keep its cost out of the time. All passes share it, so a
    // later pass starts from what the earlier ones left.
    const BitmapPtr working = source->clone();
    const std::vector<utils::CircleMark> marks{{300, 300, 35, 35}, {800, 500, 60, 60}, {1200, 200, 90, 90}};
    for (auto _ : state) {
        tools::BlemishRemoval::apply(*working, marks);
        benchmark::DoNotOptimize(working->pixels());
    }
}

void BM_ToolCrop(benchmark::State& state) {
    bench::useOneThread();
    const BitmapPtr source = bench::toolBenchPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::Crop::crop(*source, 100, 80, 1400, 760));
}

void BM_ToolRotateRight(benchmark::State& state) {
    bench::useOneThread();
    // One object serves all passes, so each turn continues from the state the last one left.
    tools::RotationSteps steps(bench::toolBenchPicture());
    for (auto _ : state) {
        steps.rotateRight();
        // A quarter turn swaps the sides, 1632 × 918 to 918 × 1632, so the bitmap is asked for
        // again after each turn instead of holding a pointer from before it.
        benchmark::DoNotOptimize(steps.working()->pixels());
    }
}

void BM_ToolMirror(benchmark::State& state) {
    bench::useOneThread();
    tools::RotationSteps steps(bench::toolBenchPicture());
    for (auto _ : state) {
        steps.mirror();
        benchmark::DoNotOptimize(steps.working()->pixels());
    }
}

void BM_ImportSharpen(benchmark::State& state) {
    bench::useOneThread();
    const BitmapPtr photo = bench::toolBenchPicture();
    for (auto _ : state) {
        tools::ImportScaling::sharpen(*photo, 3.7546);
        benchmark::DoNotOptimize(photo->pixels());
    }
}

void BM_ExportResample(benchmark::State& state) {
    // The screen photo saved at 2600 × 1463.
    bench::useOneThread();
    // The target keeps the photo's 16:9 shape: 2600 × 918 / 1632 is 1462.5, rounded up to 1463.
    const BitmapPtr photo = bench::toolBenchPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::ExportScaling::resample(*photo, 2600, 1463));
}

// The function name becomes the reported name, so renaming a case also changes what a benchmark
// filter has to match. The unit only sets how times are printed.
BENCHMARK(BM_ToolBrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolSaturationHue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolSharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolColorChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolAdvancedSepia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolAdvancedVignette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolVintagePhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolRedEye)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolBlemish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolCrop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolRotateRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMirror)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportSharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportResample)->Unit(benchmark::kMillisecond);

} // namespace
