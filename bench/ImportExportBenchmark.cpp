// Opening a camera photo for a 1920 × 1080 screen and saving an export of 2600 × 1951, each
// beside libvips doing the same job from its command line in the same run: vipsthumbnail for
// the import, vips pngsave at its default compression for the export. Our code runs on one
// thread and vips with VIPS_CONCURRENCY=1. Times are wall-clock per call; the vips figures
// include starting its process, which bench_vips_startup measures alone.

#include "CameraPhoto.h"
#include "PeakMemory.h"
#include "VipsPeer.h"
#include "lumeno/photos/DecodeJob.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoWriter.h"
#include "raster/PixelPool.h"
#include "raster/ResampleBilinear.h"
#include "raster/ThreadPool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::PhotoWriter;

constexpr const char* EXPORT_NAME = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.png";
constexpr const char* EXPORT_JPEG_NAME = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.jpg";

// The files every case reads, made once per run in a folder of their own.
struct Files {
    QTemporaryDir folder;
    QString camera;
    QString exportSource; // the export bitmap in vips' own format, which it reads at once
    raster::BitmapPtr exportBitmap;
    QString out(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

using bench::quoted;
using bench::vipsInstalled;

bool run(const std::string& command) {
    return bench::runQuietly(command);
}

const Files& files() {
    static const Files made = [] {
        Files files;
        files.camera = files.out("camera.jpg");
        writeCameraPhoto(files.camera);
        // The export resamples the edited photo, here the camera photo's import, up to 2600 wide.
        DecodedPhoto decoded = PhotoDecoder::decode(files.camera, STAGE_WIDTH, STAGE_HEIGHT);
        files.exportBitmap = raster::resampleBilinear(*decoded.takeUpright(), EXPORT_WIDTH, EXPORT_HEIGHT);
        const QString png = files.out("export-source.png");
        PhotoWriter::write(*files.exportBitmap, files.folder.path(), "export-source.png");
        files.exportSource = files.out("export-source.v");
        if (vipsInstalled())
            run("vips copy " + quoted(png) + " " + quoted(files.exportSource));
        return files;
    }();
    return made;
}

void importPhoto(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const Files& input = files();
    for (auto _ : state) {
        DecodedPhoto decoded = PhotoDecoder::decode(input.camera, STAGE_WIDTH, STAGE_HEIGHT);
        raster::BitmapPtr photo = decoded.takeUpright();
        benchmark::DoNotOptimize(photo->pixels());
    }
    state.counters["jpeg_MB"] = QFileInfo(input.camera).size() / 1e6;
}
BENCHMARK(importPhoto)
    ->Name("import_4032x3024_jpeg_for_1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The import as the application runs it on its worker: the file read once, its facts (size,
// time, SHA-1 of those bytes) noted, the bytes decoded and the fitted photo stood upright.
void importJob(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const Files& input = files();
    for (auto _ : state) {
        lumeno::photos::DecodeJob job(input.camera, STAGE_WIDTH, STAGE_HEIGHT);
        job.run();
        if (!job.photo()) {
            state.SkipWithError("the import job opened nothing");
            return;
        }
        benchmark::DoNotOptimize(job.photo()->pixels());
    }
}
BENCHMARK(importJob)
    ->Name("import_job_4032x3024_jpeg_for_1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsThumbnail(benchmark::State& state) {
    const Files& input = files();
    bench::timeVips(state, "vipsthumbnail " + quoted(input.camera) + " --size " +
                               std::to_string(IMPORTED_WIDTH) + "x" + std::to_string(IMPORTED_HEIGHT) +
                               " -o " + quoted(input.out("thumbnail.v")));
}
BENCHMARK(vipsThumbnail)
    ->Name("vipsthumbnail_4032x3024_jpeg_to_1224x918")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsStartup(benchmark::State& state) {
    if (!vipsInstalled()) {
        state.SkipWithError("libvips-tools is not installed (scripts/install-deps --bench)");
        return;
    }
    for (auto _ : state)
        run("vips --version");
}
BENCHMARK(vipsStartup)->Name("bench_vips_startup")->Unit(benchmark::kMillisecond)->UseRealTime();

bool importOnce(const QString& camera) {
    DecodedPhoto decoded = PhotoDecoder::decode(camera, STAGE_WIDTH, STAGE_HEIGHT);
    const bool made = decoded.takeUpright() != nullptr;
    // The pool gives the bitmap back to the system, so the measured run holds it anew.
    raster::PixelPool::shared().releaseAll();
    return made;
}

// vipsthumbnail's whole-process peak, libraries included, for comparison only.
long vipsThumbnailPeakKilobytes(const Files& input) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("VIPS_CONCURRENCY", "1", 1);
        const std::string camera = input.camera.toStdString();
        const std::string out = input.out("thumbnail.v").toStdString();
        const std::string size = std::to_string(IMPORTED_WIDTH) + "x" + std::to_string(IMPORTED_HEIGHT);
        execlp("vipsthumbnail", "vipsthumbnail", camera.c_str(), "--size", size.c_str(), "-o", out.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void importPeakMemory(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const Files& input = files();
    long peak = -1;
    for (auto _ : state)
        peak = peakKilobytes([&] { return importOnce(input.camera); });
    if (peak < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    const double bitmapMegabytes = IMPORTED_WIDTH * IMPORTED_HEIGHT * 4 / 1e6;
    state.counters["peak_MB"] = peak * 1024 / 1e6;
    state.counters["bitmap_MB"] = bitmapMegabytes;
    state.counters["peak_per_bitmap"] = peak * 1024 / 1e6 / bitmapMegabytes;
    if (vipsInstalled())
        state.counters["vips_process_peak_MB"] = vipsThumbnailPeakKilobytes(input) * 1024 / 1e6;
}
BENCHMARK(importPeakMemory)
    ->Name("import_peak_memory")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Range 0 is the thread count: 1, as vips runs beside it, and the pixel loops' default.
void savePhoto(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(static_cast<int>(state.range(0)));
    state.counters["threads"] = raster::ThreadPool::threadCount();
    const Files& input = files();
    PhotoWriter::Result result;
    for (auto _ : state)
        result = PhotoWriter::write(*input.exportBitmap, input.folder.path(), EXPORT_NAME);
    if (!result.ok)
        state.SkipWithError("the write failed");
    state.counters["png_MB"] = QFileInfo(result.path).size() / 1e6;
}
BENCHMARK(savePhoto)
    ->Name("save_2600x1951_png")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The save's other format: quality 92, full-resolution colour.
void savePhotoAsJpeg(benchmark::State& state) {
    const Files& input = files();
    PhotoWriter::Options options;
    options.format = platform::services::PhotoFormat::Jpeg;
    PhotoWriter::Result result;
    for (auto _ : state)
        result = PhotoWriter::write(*input.exportBitmap, input.folder.path(), EXPORT_JPEG_NAME, options);
    if (!result.ok)
        state.SkipWithError("the write failed");
    state.counters["jpeg_MB"] = QFileInfo(result.path).size() / 1e6;
}
BENCHMARK(savePhotoAsJpeg)->Name("save_2600x1951_jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same encoder at zlib levels 1 to 6 (6 is what Qt uses when given no quality), to show
// where the writer's level stands; 8 and 9 take about 30 and 45 times level 2's time.
void qtPngAtLevel(benchmark::State& state) {
    const Files& input = files();
    const raster::BitmapData& bitmap = *input.exportBitmap;
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels()), bitmap.width(), bitmap.height(),
                       QImage::Format_RGB32);
    const int level = static_cast<int>(state.range(0));
    QByteArray png;
    for (auto _ : state) {
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // The quality whose mapping (100 − q) × 9 / 91 lands on the level.
        writer.setQuality(100 - (level * 91 + 8) / 9);
        writer.write(image);
    }
    state.counters["png_MB"] = png.size() / 1e6;
}
BENCHMARK(qtPngAtLevel)
    ->Name("qt_png_2600x1951_at_level")
    ->DenseRange(1, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsPngSave(benchmark::State& state) {
    const Files& input = files();
    const QString out = input.out("vips.png");
    bench::timeVips(state, "vips pngsave " + quoted(input.exportSource) + " " + quoted(out));
    state.counters["png_MB"] = QFileInfo(out).size() / 1e6;
}
BENCHMARK(vipsPngSave)->Name("vips_pngsave_2600x1951")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
