// Saving a 12-step edit of a 4032 × 3024 camera photo at 2600 × 1951, as the application does
// on "Save" (the user waits for it behind the encoding notice): rendered again from the original
// through the edit recipe, then encoded, beside the old way, the edited copy resampled and
// encoded. Both run on every core the pixel loops use (ThreadPool's default). The application
// starts the render when the save dialog opens, at the size it offers; a save of that size then
// waits only for the encoding, which the third case measures.

#include "CameraPhoto.h"
#include "PeakMemory.h"
#include "picture/recipe/Replay.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/RecipeRender.h"
#include "platform/services/photo/SourceFileFacts.h"
#include "raster/ResampleBilinear.h"
#include "raster/ThreadPool.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::PhotoWriter;
using platform::services::RecipeRender;

// Every tool once, on the photo as a 1920 × 1080 stage imports it (1224 × 918).
std::vector<recipe::Step> twelveSteps(int width, int height) {
    using namespace recipe;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    return {ImportSharpeningStep{double(CAMERA_WIDTH) / IMPORTED_WIDTH},
            BrightnessStep{0.58, 0.55},
            ColorStep{0.6, 0.52},
            SharpnessStep{0.7, double(width), double(height)},
            EffectsStep{{{"Super Rich", true}, {"Vignette", true}}},
            CropStep{{20, 15, width - 40, height - 30}, width, height},
            RotationStep{{RotationAction::Mirror}},
            RedEyeStep{{{cx - 60, cy, 24, 24}, {cx + 60, cy, 24, 24}}},
            BlemishStep{{{cx, cy + 80, 30, 30}, {cx + 200, cy - 100, 20, 20}}},
            VignetteStep{},
            SepiaStep{0.3, 0.5, 0.5},
            ChannelsStep{}};
}

struct Edit {
    QTemporaryDir folder;
    recipe::Recipe recipe;
    raster::BitmapPtr current;
};

const Edit& edit() {
    static const Edit made = [] {
        Edit edit;
        const QString camera = edit.folder.filePath("camera.jpg");
        writeCameraPhoto(camera);
        DecodedPhoto decoded = PhotoDecoder::decode(camera, STAGE_WIDTH, STAGE_HEIGHT);
        const raster::BitmapPtr imported = decoded.takeUpright();
        edit.recipe.import = {platform::services::SourceFileFacts::read(camera), imported->width(),
                              imported->height(), decoded.orientation(), decoded.originalScale()};
        edit.recipe.steps = twelveSteps(imported->width(), imported->height());
        edit.current = recipe::Replay::apply(edit.recipe.steps, imported);
        return edit;
    }();
    return made;
}

bool saveFullQuality(const Edit& input) {
    const RecipeRender::Result rendered =
        RecipeRender::forSave(input.recipe, input.current, EXPORT_WIDTH, EXPORT_HEIGHT);
    return rendered.source == RecipeRender::Source::Best && !PhotoWriter::encode(*rendered.bitmap).isEmpty();
}

bool saveEditedCopy(const Edit& input) {
    const raster::BitmapPtr resampled = raster::resampleBilinear(*input.current, EXPORT_WIDTH, EXPORT_HEIGHT);
    return !PhotoWriter::encode(*resampled).isEmpty();
}

void report(benchmark::State& state, const std::function<bool()>& save) {
    raster::ThreadPool::setThreadCount(0);
    for (auto _ : state)
        if (!save())
            state.SkipWithError("the save failed");
    const double bitmapMegabytes = EXPORT_WIDTH * EXPORT_HEIGHT * 4 / 1e6;
    const long peak = peakKilobytes(save);
    state.counters["threads"] = raster::ThreadPool::threadCount();
    state.counters["peak_MB"] = peak * 1024 / 1e6;
    state.counters["peak_per_bitmap"] = peak * 1024 / 1e6 / bitmapMegabytes;
}

void fullQualitySave(benchmark::State& state) {
    const Edit& input = edit();
    report(state, [&] { return saveFullQuality(input); });
}
BENCHMARK(fullQualitySave)
    ->Name("save_12_step_edit_2600x1951_from_the_original")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void editedCopySave(benchmark::State& state) {
    const Edit& input = edit();
    report(state, [&] { return saveEditedCopy(input); });
}
BENCHMARK(editedCopySave)
    ->Name("save_12_step_edit_2600x1951_from_the_edited_copy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void saveAfterDialogRender(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(0);
    const Edit& input = edit();
    const RecipeRender::Result rendered =
        RecipeRender::forSave(input.recipe, input.current, EXPORT_WIDTH, EXPORT_HEIGHT);
    for (auto _ : state)
        if (PhotoWriter::encode(*rendered.bitmap).isEmpty())
            state.SkipWithError("the encoding failed");
}
BENCHMARK(saveAfterDialogRender)
    ->Name("save_12_step_edit_2600x1951_after_the_dialogs_render")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The fresh render's phases one by one, to tell where its time goes: the check that the
// original is unchanged, its decode at the replay's size (stood upright), and each of the twelve
// steps on the picture the ones before it made.
double saveFactor(const Edit& input) {
    return RecipeRender::replayFactor(input.recipe.import, input.current->width(), input.current->height(),
                                      EXPORT_WIDTH, EXPORT_HEIGHT);
}

raster::BitmapPtr decodeForReplay(const Edit& input) {
    const recipe::Import& import = input.recipe.import;
    DecodedPhoto decoded = PhotoDecoder::decodeAtScale(QString::fromStdString(import.file->path),
                                                       saveFactor(input) / import.originalScale);
    return decoded.takeUpright();
}

void renderPhase(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(0);
    const Edit& input = edit();
    for (auto _ : state)
        if (RecipeRender::forSave(input.recipe, input.current, EXPORT_WIDTH, EXPORT_HEIGHT).source !=
            RecipeRender::Source::Best)
            state.SkipWithError("the render fell back on the edited copy");
}
BENCHMARK(renderPhase)
    ->Name("save_phase_render_without_encoding")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void checkPhase(benchmark::State& state) {
    const Edit& input = edit();
    for (auto _ : state)
        if (!platform::services::SourceFileFacts::unchanged(*input.recipe.import.file))
            state.SkipWithError("the original reads as changed");
}
BENCHMARK(checkPhase)->Name("save_phase_0_check_the_original")->Unit(benchmark::kMillisecond)->UseRealTime();

void decodePhase(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(0);
    const Edit& input = edit();
    for (auto _ : state)
        if (!decodeForReplay(input))
            state.SkipWithError("the decode failed");
}
BENCHMARK(decodePhase)
    ->Name("save_phase_1_decode_and_resample")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void stepPhase(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(0);
    const Edit& input = edit();
    const auto index = static_cast<std::size_t>(state.range(0));
    raster::BitmapPtr upright = decodeForReplay(input);
    const recipe::Scale scale{double(upright->width()) / input.recipe.import.width,
                              double(upright->height()) / input.recipe.import.height};
    const std::vector<recipe::Step> before(input.recipe.steps.begin(), input.recipe.steps.begin() + index);
    // Replay::apply turns the scale after a sideways rotation; the twelve steps have none.
    const raster::BitmapPtr picture = recipe::Replay::applyOwned(before, std::move(upright), scale);
    for (auto _ : state)
        benchmark::DoNotOptimize(recipe::Replay::apply(input.recipe.steps[index], picture, scale));
    state.SetLabel(std::string(recipe::toolId(input.recipe.steps[index])));
}
BENCHMARK(stepPhase)
    ->Name("save_phase_2_step")
    ->DenseRange(0, 11)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
