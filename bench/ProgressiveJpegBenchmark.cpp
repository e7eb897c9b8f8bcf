// Opening camera-size JPEGs for a 1920 × 1080 screen as the import's worker does (DecodeJob: the
// file read once, its facts noted, decoded and stood upright), cold: the pixel pool lets go of
// every buffer before each call, so each one is new to the process as in a fresh start. Three
// files of the same picture: a baseline one, libjpeg's ten-scan progression, and that progression
// with its last scan repeated as often as the decoder's scan budget still accepts, the costliest
// file of that kind it opens. Each case states its time as a multiple of the baseline file's in
// the same run.
// Range 0 is the thread count: 1, and the pixel loops' default.

#include "CameraPhoto.h"
#include "JpegFixtures.h"
#include "lumeno/photos/DecodeJob.h"
#include "platform/services/photo/JpegDecoder.h"
#include "raster/PixelPool.h"
#include "raster/ThreadPool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

using jpeg_fixtures::JpegOptions;
using platform::services::JpegDecoder;

// Beyond any count the budget could accept for libjpeg's own progression.
constexpr int MAX_REPEATS_TRIED = 64;

enum class Kind { Baseline, TenScans, WorstAccepted };

bool opens(const QByteArray& jpeg) {
    JpegDecoder decoder(jpeg);
    // The smallest scale: the budget counts every scan whatever the scale, and the search is
    // quicker for it.
    return decoder.readHeader() && decoder.read(1, 1) != nullptr;
}

struct Files {
    QTemporaryDir folder;
    std::map<Kind, QString> paths;
    int repeatsAccepted = -1;

    QString write(Kind kind, const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            paths[kind] = path;
        return path;
    }
};

const Files& files() {
    static const Files made = [] {
        Files files;
        const QImage picture = cameraPicture();
        JpegOptions options;
        options.quality = CAMERA_QUALITY;
        files.write(Kind::Baseline, "baseline.jpg", jpeg_fixtures::writeJpeg(picture, options));
        options.simpleProgression = true;
        const QByteArray tenScans = jpeg_fixtures::writeJpeg(picture, options);
        files.write(Kind::TenScans, "ten-scans.jpg", tenScans);
        // The repeats the budget takes, found by the decoder itself: the first refused count, less one.
        for (int repeats = 1; repeats <= MAX_REPEATS_TRIED; ++repeats) {
            if (!opens(jpeg_fixtures::withLastScanRepeated(tenScans, repeats))) {
                files.repeatsAccepted = repeats - 1;
                break;
            }
        }
        if (files.repeatsAccepted >= 0)
            files.write(Kind::WorstAccepted, "worst-accepted.jpg",
                        jpeg_fixtures::withLastScanRepeated(tenScans, files.repeatsAccepted));
        return files;
    }();
    return made;
}

// One import of the file; its seconds, or a negative number when nothing was opened.
double importOnce(const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    lumeno::photos::DecodeJob job(path, STAGE_WIDTH, STAGE_HEIGHT);
    job.run();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    if (!job.photo())
        return -1;
    benchmark::DoNotOptimize(job.photo()->pixels());
    return taken.count();
}

// The baseline file's best of three cold imports at the current thread count, the measure every
// case is set against.
double baselineSeconds() {
    static std::map<int, double> measured;
    const int threads = raster::ThreadPool::threadCount();
    if (!measured.contains(threads)) {
        double best = -1;
        for (int i = 0; i < 3; ++i) {
            raster::PixelPool::shared().releaseAll();
            const double seconds = importOnce(files().paths.at(Kind::Baseline));
            best = best < 0 ? seconds : std::min(best, seconds);
        }
        measured[threads] = best;
    }
    return measured[threads];
}

void importJpeg(benchmark::State& state, Kind kind) {
    raster::ThreadPool::setThreadCount(static_cast<int>(state.range(0)));
    state.counters["threads"] = raster::ThreadPool::threadCount();
    const Files& input = files();
    if (!input.paths.contains(kind) || !input.paths.contains(Kind::Baseline)) {
        state.SkipWithError(kind == Kind::WorstAccepted ? "the budget took every count tried or none"
                                                        : "the file could not be written");
        return;
    }
    const double baseline = baselineSeconds();
    double best = -1;
    for (auto _ : state) {
        state.PauseTiming();
        raster::PixelPool::shared().releaseAll();
        state.ResumeTiming();
        const double seconds = importOnce(input.paths.at(kind));
        if (seconds < 0) {
            state.SkipWithError("the import opened nothing");
            return;
        }
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    state.counters["jpeg_MB"] = QFileInfo(input.paths.at(kind)).size() / 1e6;
    state.counters["times_baseline"] = best / baseline;
    if (kind == Kind::WorstAccepted)
        state.counters["repeats"] = input.repeatsAccepted;
    state.counters["work_multiple"] = JpegDecoder::WORK_MULTIPLE;
}

void registerCase(const char* name, Kind kind) {
    benchmark::RegisterBenchmark(name, [kind](benchmark::State& state) { importJpeg(state, kind); })
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool REGISTERED = [] {
    registerCase("import_cold_4032x3024_baseline_jpeg", Kind::Baseline);
    registerCase("import_cold_4032x3024_progressive_10_scans", Kind::TenScans);
    registerCase("import_cold_4032x3024_progressive_worst_accepted", Kind::WorstAccepted);
    return true;
}();

} // namespace
