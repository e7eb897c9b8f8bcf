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

} // namespace
