#include "PeakMemory.h"
#include "ToolBenchPicture.h"
#include "lumeno/model/MainModel.h"
#include "picture/recipe/Replay.h"
#include "platform/events/EventDispatcher.h"
#include "raster/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using lumeno::model::MainModel;
using recipe::RotationAction;

// The history bitmap of a 4:3 photo opened on a 1920 × 1080 stage.
constexpr int WIDTH = 1224;
constexpr int HEIGHT = 918;
constexpr int STEPS = 100;

raster::BitmapPtr photo() {
    return bench::gradientPhoto(WIDTH, HEIGHT);
}

// Every tool, with the settings a user might leave: effects one to three deep, a blur and a
// sharpening, brush marks, a small crop and quarter turns (which swap the sides).
std::vector<recipe::Step> everyTool() {
    return {
        recipe::BrightnessStep{0.62, 0.55},
        recipe::EffectsStep{{{"Vintage Photo", true}, {"Vignette", true}}},
        recipe::ColorStep{0.7, 0.45},
        recipe::RedEyeStep{{{400, 300, 40, 40}, {520, 300, 40, 40}}},
        recipe::SharpnessStep{0.8, 1224, 918},
        recipe::VintageStep{},
        recipe::BlemishStep{{{200, 200, 30, 30}, {600, 500, 24, 24}, {900, 300, 28, 28}}},
        recipe::VignetteStep{},
        recipe::EffectsStep{{{"High Contrast", true}, {"Red Pop", true}, {"High Contrast", false}}},
        recipe::SepiaStep{},
        recipe::RotationStep{{RotationAction::RotateRight, RotationAction::Mirror}},
        recipe::ChannelsStep{
            {false, true, false, false, true, false, false, false, false, false, true, false}},
        recipe::SharpnessStep{0.25, 1224, 918},
        // Four pixels off every side; edit() fits it to the picture it is made on.
        recipe::CropStep{{4, 4, 1216, 910}, 1224, 918},
        recipe::EffectsStep{{{"Emboss", true}}},
        recipe::RotationStep{{RotationAction::RotateLeft}},
    };
}

// The history of STEPS edits, each made as the tool makes it.
void edit(MainModel& model) {
    raster::BitmapPtr photoBitmap = photo();
    model.addImport(photoBitmap, recipe::Import{std::nullopt, WIDTH, HEIGHT, 1, 3.3});
    const recipe::ImportSharpeningStep sharpening{3.3};
    photoBitmap->copyPixels(*recipe::Replay::apply(sharpening, photoBitmap));
    model.recordInPlace(*photoBitmap, sharpening);
    const std::vector<recipe::Step> steps = everyTool();
    for (int i = 0; i < STEPS; ++i) {
        recipe::Step step = steps[static_cast<std::size_t>(i) % steps.size()];
        const raster::BitmapData& current = *model.currentBitmap();
        if (std::holds_alternative<recipe::CropStep>(step))
            step = recipe::CropStep{
                {4, 4, current.width() - 8, current.height() - 8}, current.width(), current.height()};
        model.addBitmap(recipe::Replay::apply(step, model.currentBitmap()), step);
    }
}

double millisecondsOf(const std::function<void()>& job) {
    const auto start = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    std::vector<double> answers;
    std::vector<double> refills;
    std::vector<double> waited;

    void add(double answer, double refill) {
        answers.push_back(answer);
        refills.push_back(refill);
        waited.push_back(answer + refill);
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One step of the walk as HistoryWalk takes it: the step itself (the entry is held), then the
// neighbour the next step needs made again, which the application does off the UI thread.
void walkStep(MainModel& model, void (MainModel::*move)(), Figures& figures) {
    const double answer = millisecondsOf([&] { (model.*move)(); });
    const double refill = millisecondsOf([&] {
        if (const std::optional<MainModel::Recompute> work = model.wantedRecompute())
            model.restore(*work, work->run());
    });
    figures.add(answer, refill);
}

// A 100-step edit at 1920 × 1080 walked all the way back and forth. "answer" is the undo or redo
// itself (what the user waits for when the walk has caught up); "refill" the recompute of the
// next neighbour (off the UI thread); "waited" both, what an undo pressed at once after the
// previous one costs. Memory: the bytes the history holds (MB, as its budget counts them) and
// the process's resident growth over the edit, against keeping every bitmap.
void historyWalk(benchmark::State& state) {
    const auto threads = static_cast<int>(state.range(0));
    const auto budgetMB = static_cast<std::size_t>(state.range(1));
    raster::ThreadPool::setThreadCount(threads);
    // Bitmaps straight from mmap, so a dropped one leaves the resident set at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    for (auto _ : state) {
        platform::events::EventDispatcher bus;
        MainModel model(bus);
        if (budgetMB > 0)
            model.setHistoryBudget(budgetMB << 20);
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS");
        edit(model);
        malloc_trim(0);
        const long resident = statusKilobytes("VmRSS") - before;
        Figures undo;
        Figures redo;
        while (model.undoEnabled())
            walkStep(model, &MainModel::previousBitmap, undo);
        while (model.redoEnabled())
            walkStep(model, &MainModel::nextBitmap, redo);
        state.counters["held_MB"] = double(model.accountedBytes()) / 1e6;
        state.counters["resident_MB"] = double(resident) / 1e3;
        state.counters["undo_median_ms"] = median(undo.answers);
        state.counters["undo_worst_ms"] = worst(undo.answers);
        state.counters["redo_median_ms"] = median(redo.answers);
        state.counters["redo_worst_ms"] = worst(redo.answers);
        state.counters["refill_median_ms"] = median(undo.refills);
        state.counters["refill_worst_ms"] = std::max(worst(undo.refills), worst(redo.refills));
        state.counters["waited_undo_median_ms"] = median(undo.waited);
        state.counters["waited_undo_worst_ms"] = worst(undo.waited);
        state.counters["waited_redo_median_ms"] = median(redo.waited);
        state.counters["waited_redo_worst_ms"] = worst(redo.waited);
    }
    raster::ThreadPool::setThreadCount(0);
}

// One step of every tool replayed on the photo, on one thread: the figures behind StepCost.
void replayStep(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const std::vector<recipe::Step> steps = everyTool();
    const recipe::Step& step = steps[static_cast<std::size_t>(state.range(0))];
    const raster::BitmapPtr picture = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(recipe::Replay::apply(step, picture));
    state.SetLabel(std::string(recipe::toolId(step)));
    raster::ThreadPool::setThreadCount(0);
}

} // namespace

BENCHMARK(replayStep)->Name("replay_step_1224x918")->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

// Threads 0 is one a core; 2 and 1 stand for small machines. The budget is in MiB, 0 for the
// default: 64 holds little beyond the keyframes, a million keeps every bitmap.
BENCHMARK(historyWalk)
    ->Name("history_100_steps_1224x918")
    ->ArgNames({"threads", "budgetMiB"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({1, 0})
    ->Args({1, 64})
    ->Args({0, 1 << 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
