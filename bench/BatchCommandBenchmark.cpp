// lumeno-batch run as a user runs it: one operation per call on the camera photo, on one thread
// (--threads 1 --time), each call a fresh process. The per-operation cases report the time the
// program prints for its operation, and beside it the time of the same operation run again in
// one call; their peers are the raster benchmarks' cold OpenCV cases on one thread. The import
// and PNG save runs whole, beside vipsthumbnail writing a PNG, and the full decode's peak is
// measured beside the bitmap it makes.

#include "CameraPhoto.h"
#include "PeakMemory.h"
#include "VipsPeer.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "raster/PixelPool.h"
#include "raster/ThreadPool.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct BatchFiles {
    QTemporaryDir folder;
    std::string camera;    // 4032 × 3024 JPEG
    std::string cameraPng; // the same pixels as a PNG
    std::string small;     // 1224 × 918 PNG, for the enlargement
    std::string path(const char* name) const {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    }
};

std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

bool run(const std::string& command) {
    return bench::runQuietly(command);
}

const BatchFiles& batchFiles() {
    static const BatchFiles made = [] {
        BatchFiles files;
        files.camera = files.path("camera.jpg");
        writeCameraPhoto(QString::fromStdString(files.camera));
        files.cameraPng = files.path("camera.png");
        run(std::string(LUMENO_BATCH_BINARY) + " " + shellQuoted(files.camera) + " " +
            shellQuoted(files.cameraPng));
        files.small = files.path("small.png");
        run(std::string(LUMENO_BATCH_BINARY) + " " + shellQuoted(files.camera) + " " +
            shellQuoted(files.small) + " --resize 1224x918");
        return files;
    }();
    return made;
}

// The milliseconds lumeno-batch printed for the last of its operations; negative when it failed.
double lastOperationMilliseconds(const std::string& input, const std::string& operations) {
    const BatchFiles& files = batchFiles();
    const std::string errors = files.path("time.txt");
    const std::string command = std::string(LUMENO_BATCH_BINARY) + " " + shellQuoted(input) + " " +
                                shellQuoted(files.path("out.png")) + " " + operations +
                                " --threads 1 --time 2>" + shellQuoted(errors);
    if (std::system(command.c_str()) != 0)
        return -1;
    // One line an operation: its name, then the milliseconds and "ms".
    std::ifstream printed(errors);
    double milliseconds = -1;
    for (std::string line; std::getline(printed, line);) {
        std::istringstream words(line);
        std::string name;
        double shown = 0;
        if (words >> name >> shown)
            milliseconds = shown;
    }
    return milliseconds;
}

struct BatchCase {
    const char* operation;
    // Run between the operation and its second run, so that the second sees an input of the
    // same size as the first; empty for the operations that keep the size.
    const char* between;
    bool enlarge;
};

// cold: the operation alone in a fresh process, as a user runs it. Otherwise the operation's
// second run in one call, on memory the first used: its own warm figure.
void batchOperation(benchmark::State& state, BatchCase batchCase, bool cold) {
    const BatchFiles& files = batchFiles();
    std::string operations = batchCase.operation;
    if (!cold)
        operations += std::string(" ") + batchCase.between + " " + batchCase.operation;
    for (auto _ : state) {
        const double milliseconds =
            lastOperationMilliseconds(batchCase.enlarge ? files.small : files.camera, operations);
        if (milliseconds < 0) {
            state.SkipWithError("lumeno-batch failed");
            return;
        }
        state.SetIterationTime(milliseconds / 1000);
    }
}

// The colour matrix of the raster benchmarks: contrast, brightness, saturation and hue.
constexpr const char* MATRIX =
    "--matrix 1.12,0.2,-0.02,0,-7,0.02,1.25,0.03,0,-7,-0.2,0.55,0.95,0,-7,0,0,0,1,0";

const struct {
    const char* name;
    BatchCase batchCase;
} BATCH_CASES[] = {
    {"emboss", {"--emboss", "", false}},
    {"box_blur_4_4_1", {"--box-blur 4,4,1", "", false}},
    {"resize_to_1224x918", {"--resize 1224x918", "--resize 4032x3024", false}},
    {"resize_1224x918_to_2600x1951", {"--resize 2600x1951", "--resize 1224x918", true}},
    {"colour_matrix", {MATRIX, "", false}},
    {"levels", {"--auto-brightness", "", false}},
};

const bool registered = [] {
    for (const auto& c : BATCH_CASES)
        for (const bool cold : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("batchOperation/") + c.name + (cold ? "/cold" : "/again_in_one_call")).c_str(),
                batchOperation, c.batchCase, cold)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

void batchImportAndSave(benchmark::State& state) {
    const BatchFiles& files = batchFiles();
    const std::string command = std::string(LUMENO_BATCH_BINARY) + " " + shellQuoted(files.camera) + " " +
                                shellQuoted(files.path("imported.png")) + " --import " +
                                std::to_string(STAGE_WIDTH) + "x" + std::to_string(STAGE_HEIGHT) +
                                " --threads 1";
    for (auto _ : state)
        if (!run(command))
            state.SkipWithError("lumeno-batch failed");
}

void vipsThumbnailToPng(benchmark::State& state) {
    const BatchFiles& files = batchFiles();
    bench::timeVips(state, "vipsthumbnail " + shellQuoted(files.camera) + " --size " +
                               std::to_string(IMPORTED_WIDTH) + "x" + std::to_string(IMPORTED_HEIGHT) +
                               " -o " + shellQuoted(files.path("thumbnail.png")));
}

} // namespace

BENCHMARK(batchImportAndSave)
    ->Name("batch_import_4032x3024_jpeg_and_png_save")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(vipsThumbnailToPng)
    ->Name("vipsthumbnail_4032x3024_jpeg_to_1224x918_png")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

// A full decode as stored, as lumeno-batch reads its input: the peak beside the bitmap it makes.
void fullDecodePeak(benchmark::State& state, bool png) {
    raster::ThreadPool::setThreadCount(1);
    const BatchFiles& files = batchFiles();
    const QString path = QString::fromStdString(png ? files.cameraPng : files.camera);
    long peak = -1;
    for (auto _ : state)
        peak = peakKilobytes([&] {
            platform::services::DecodedPhoto decoded = platform::services::PhotoDecoder::decodeAsStored(path);
            const bool made = decoded.takeUpright() != nullptr;
            // The pool gives the bitmap back to the system, so the next run's peak holds it anew.
            raster::PixelPool::shared().releaseAll();
            return made;
        });
    if (peak < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    const double bitmapMegabytes = CAMERA_WIDTH * CAMERA_HEIGHT * 4 / 1e6;
    state.counters["peak_MB"] = peak * 1024 / 1e6;
    state.counters["peak_per_bitmap"] = peak * 1024 / 1e6 / bitmapMegabytes;
}

} // namespace

BENCHMARK_CAPTURE(fullDecodePeak, jpeg_4032x3024, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fullDecodePeak, png_4032x3024, true)->Iterations(1)->Unit(benchmark::kMillisecond);
