#include "ToolBenchPicture.h"
#include "picture/tools/Effects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Checking one effect in the effects panel: the effect on top of the working copy, reading from
// the copy taken just before.
void BM_EffectOnTop(benchmark::State& state, std::string label) {
    bench::useOneThread();
    const raster::BitmapPtr previous = bench::toolBenchPicture();
    const raster::BitmapPtr working = previous->clone();
    for (auto _ : state) {
        state.PauseTiming();
        working->copyPixels(*previous);
        state.ResumeTiming();
        tools::Effects::applyOnTop(label, *working, *previous);
        benchmark::DoNotOptimize(working->pixels());
    }
}

// Unchecking an older effect: every effect on, recomputed from the source.
void BM_EffectsRecomputeAll(benchmark::State& state) {
    bench::useOneThread();
    const raster::BitmapPtr source = bench::toolBenchPicture();
    raster::BitmapData target(source->width(), source->height());
    tools::Effects::Selection all;
    for (std::string_view label : tools::Effects::LABELS)
        all.insert(std::string(label));
    for (auto _ : state) {
        tools::Effects::recompute(target, *source, all);
        benchmark::DoNotOptimize(target.pixels());
    }
}

// Opening the panel: the base thumbnail and the sixteen thumbnails made from it.
void BM_EffectsThumbnails(benchmark::State& state) {
    bench::useOneThread();
    const raster::BitmapPtr source = bench::toolBenchPicture();
    for (auto _ : state) {
        const raster::BitmapPtr base = tools::Effects::baseThumbnail(*source);
        for (std::string_view label : tools::Effects::LABELS)
            benchmark::DoNotOptimize(tools::Effects::thumbnail(*base, label));
    }
}

const bool registered = [] {
    for (std::string_view label : tools::Effects::LABELS)
        benchmark::RegisterBenchmark(("BM_EffectOnTop/" + std::string(label)).c_str(), BM_EffectOnTop,
                                     std::string(label))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

BENCHMARK(BM_EffectsRecomputeAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectsThumbnails)->Unit(benchmark::kMillisecond);

} // namespace
