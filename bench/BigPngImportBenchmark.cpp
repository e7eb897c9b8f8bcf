// Opening a 10000 × 10000 PNG scan for a 1920 × 1080 screen, beside vipsthumbnail making the same
// 918 × 918 copy from its command line, and beside the import's old path: Qt's reader decoding the
// whole picture, then the shrink. Our code runs on one thread and vips with VIPS_CONCURRENCY=1.
// The picture is smooth ramps under a fine pattern and a little grain, so that the file stays
// small enough (7 MB) for its bytes, which the import holds while it decodes, not to hide the
// pixels' share.

#include "CameraPhoto.h"
#include "PeakMemory.h"
#include "VipsPeer.h"
#include "platform/services/photo/ImageReaderDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoFile.h"
#include "raster/PixelPool.h"
#include "raster/ResampleBilinear.h"
#include "raster/ThreadPool.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::services::DecodedPhoto;
using platform::services::ImageReaderDecoder;
using platform::services::PhotoDecoder;
using platform::services::PhotoFile;

constexpr int SCAN_SIDE = 10000;
constexpr int SCAN_IMPORTED_SIDE = 918;

struct Scan {
    QTemporaryDir folder;
    QString path;
    // The same picture interlaced, which the import decodes whole.
    QString interlacedPath;
    bool written = false;
};

// Written row by row, never held whole, at zlib level 1 to keep the setup short; interlace is
// PNG_INTERLACE_NONE or PNG_INTERLACE_ADAM7.
bool writeScan(const QString& path, int interlace) {
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, SCAN_SIDE, SCAN_SIDE, 8, PNG_COLOR_TYPE_RGB, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(SCAN_SIDE) * 3);
    // libpng picks each pass's pixels out of the full rows, given once per pass.
    const int passes = png_set_interlace_handling(png);
    for (int y = 0; y < SCAN_SIDE * passes; ++y) {
        const int line = y % SCAN_SIDE;
        for (int x = 0; x < SCAN_SIDE; ++x) {
            png_byte* pixel = row.data() + std::size_t(x) * 3;
            // A little grain in every channel, as a scanner leaves, so that zlib has work.
            const unsigned grain = unsigned(x) * 2654435761u ^ unsigned(line) * 40503u;
            pixel[0] = png_byte(x * 250 / SCAN_SIDE + (grain >> 30));
            pixel[1] = png_byte(line * 250 / SCAN_SIDE + (grain >> 28 & 3));
            pixel[2] = png_byte((((x / 8) ^ (line / 8)) & 0x3F) + (grain >> 26 & 3));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

const Scan& scan() {
    static const Scan made = [] {
        Scan scan;
        scan.path = scan.folder.filePath(QStringLiteral("scan.png"));
        scan.interlacedPath = scan.folder.filePath(QStringLiteral("interlaced.png"));
        scan.written =
            writeScan(scan.path, PNG_INTERLACE_NONE) && writeScan(scan.interlacedPath, PNG_INTERLACE_ADAM7);
        return scan;
    }();
    return made;
}

using bench::quoted;
using bench::vipsInstalled;

bool importOnce(const QString& path) {
    DecodedPhoto decoded = PhotoDecoder::decode(path, STAGE_WIDTH, STAGE_HEIGHT);
    const raster::BitmapPtr photo = decoded.takeUpright();
    return photo != nullptr;
}

// The import as it was: Qt's reader makes the whole picture, which is then shrunk.
bool importThroughQtOnce(const QString& path) {
    const PhotoFile file = PhotoFile::read(path);
    ImageReaderDecoder decoder(file.bytes(), PhotoDecoder::MAX_PIXELS);
    if (!decoder.readHeader())
        return false;
    raster::BitmapPtr whole = decoder.read();
    if (!whole)
        return false;
    const raster::BitmapPtr photo = raster::resampleBilinear(*whole, SCAN_IMPORTED_SIDE, SCAN_IMPORTED_SIDE);
    return photo != nullptr;
}

std::string vipsThumbnailCommand(const Scan& input) {
    const std::string size = std::to_string(SCAN_IMPORTED_SIDE);
    return "vipsthumbnail " + quoted(input.path) + " --size " + size + "x" + size + " -o " +
           quoted(input.folder.filePath(QStringLiteral("thumbnail.v")));
}

// vipsthumbnail's whole-process peak, libraries included.
long vipsThumbnailPeakKilobytes(const Scan& input) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("VIPS_CONCURRENCY", "1", 1);
        execlp("sh", "sh", "-c", ("exec " + vipsThumbnailCommand(input)).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

template <bool (*Import)(const QString&)> void importScan(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const Scan& input = scan();
    if (!input.written) {
        state.SkipWithError("the scan could not be written");
        return;
    }
    for (auto _ : state)
        if (!Import(input.path))
            state.SkipWithError("the import failed");
    state.counters["png_MB"] = QFileInfo(input.path).size() / 1e6;
}
BENCHMARK(importScan<importOnce>)
    ->Name("import_10000x10000_png_for_1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(importScan<importThroughQtOnce>)
    ->Name("import_10000x10000_png_whole_through_qt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsThumbnailScan(benchmark::State& state) {
    bench::timeVips(state, vipsThumbnailCommand(scan()));
}
BENCHMARK(vipsThumbnailScan)
    ->Name("vipsthumbnail_10000x10000_png_to_918x918")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void scanPeakMemory(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const Scan& input = scan();
    long peak = -1;
    long wholePeak = -1;
    long interlacedPeak = -1;
    // The pool would hand the measured run the first run's bitmap, already in memory; emptied,
    // it makes the bitmap count as the first import into a fresh program does.
    const auto measured = [](bool (*import)(const QString&), const QString& path) {
        return peakKilobytes([&] {
            const bool ok = import(path);
            raster::PixelPool::shared().releaseAll();
            return ok;
        });
    };
    for (auto _ : state) {
        peak = measured(importOnce, input.path);
        wholePeak = measured(importThroughQtOnce, input.path);
        interlacedPeak = measured(importOnce, input.interlacedPath);
    }
    if (peak < 0 || wholePeak < 0 || interlacedPeak < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    const double bitmapMegabytes = double(SCAN_IMPORTED_SIDE) * SCAN_IMPORTED_SIDE * 4 / 1e6;
    state.counters["peak_MB"] = peak * 1024 / 1e6;
    state.counters["whole_through_qt_peak_MB"] = wholePeak * 1024 / 1e6;
    state.counters["interlaced_peak_MB"] = interlacedPeak * 1024 / 1e6;
    state.counters["interlaced_png_MB"] = QFileInfo(input.interlacedPath).size() / 1e6;
    state.counters["bitmap_MB"] = bitmapMegabytes;
    state.counters["png_MB"] = QFileInfo(input.path).size() / 1e6;
    if (vipsInstalled())
        state.counters["vips_process_peak_MB"] = vipsThumbnailPeakKilobytes(input) * 1024 / 1e6;
}
BENCHMARK(scanPeakMemory)
    ->Name("import_10000x10000_png_peak_memory")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
