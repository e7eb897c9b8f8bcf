// Opening a phone's HEIC for a 1920 × 1080 screen: the camera picture encoded by libheif's HEVC
// encoder, 4032 × 3024 in Display P3 (nclx), as phones write it. Beside it, vipsthumbnail on
// the same file, as the JPEG import is compared. libheif cannot decode at a reduced size, so
// the import's peak is libheif's full decode (its YCbCr planes and the RGBA picture made from
// them) and the reduced copy; the counters say how it compares with the JPEG's.

#include "CameraPhoto.h"
#include "HeifFixtures.h"
#include "PeakMemory.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "raster/ThreadPool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;

struct HeicFile {
    QTemporaryDir folder;
    QString path;
    bool written = false;
};

const HeicFile& heic() {
    static const HeicFile made = [] {
        HeicFile file;
        file.path = file.folder.filePath("IMG_0001.HEIC");
        heif_fixtures::HeifOptions options =
            heif_fixtures::describedBy(heif_fixtures::Codec::HEVC, {}, heif_fixtures::DISPLAY_P3_NCLX);
        options.quality = 80;
        const QByteArray bytes = heif_fixtures::encodeHeif(cameraPicture(), options);
        QFile out(file.path);
        file.written = !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        return file;
    }();
    return made;
}

bool importOnce(const QString& path) {
    DecodedPhoto decoded = PhotoDecoder::decode(path, STAGE_WIDTH, STAGE_HEIGHT);
    const raster::BitmapPtr photo = decoded.takeUpright();
    return photo != nullptr;
}

void importHeic(benchmark::State& state) {
    raster::ThreadPool::setThreadCount(1);
    const HeicFile& input = heic();
    if (!input.written) {
        state.SkipWithError("this libheif has no HEVC encoder");
        return;
    }
    for (auto _ : state)
        if (!importOnce(input.path))
            state.SkipWithError("the import failed");
    state.counters["heic_MB"] = QFileInfo(input.path).size() / 1e6;
}
BENCHMARK(importHeic)
    ->Name("import_4032x3024_heic_for_1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void importHeicPeakMemory(benchmark::State& state) {
    const HeicFile& input = heic();
    if (!input.written) {
        state.SkipWithError("this libheif has no HEVC encoder");
        return;
    }
    long peak = -1;
    for (auto _ : state)
        peak = peakKilobytes([&] { return importOnce(input.path); });
    if (peak < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    const double bitmapMegabytes = IMPORTED_WIDTH * IMPORTED_HEIGHT * 4 / 1e6;
    const double fullMegabytes = CAMERA_WIDTH * CAMERA_HEIGHT * 4 / 1e6;
    state.counters["peak_MB"] = peak * 1024 / 1e6;
    state.counters["bitmap_MB"] = bitmapMegabytes;
    state.counters["full_rgba_MB"] = fullMegabytes;
}
BENCHMARK(importHeicPeakMemory)
    ->Name("import_heic_peak_memory")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsThumbnailHeic(benchmark::State& state) {
    const HeicFile& input = heic();
    const std::string command = "VIPS_CONCURRENCY=1 vipsthumbnail '" + input.path.toStdString() +
                                "' --size " + std::to_string(IMPORTED_WIDTH) + "x" +
                                std::to_string(IMPORTED_HEIGHT) + " -o '" +
                                input.folder.filePath("thumbnail.v").toStdString() + "' >/dev/null 2>&1";
    if (!input.written || std::system("vips --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("no HEIC, or libvips-tools is not installed (scripts/install-deps --bench)");
        return;
    }
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("vipsthumbnail failed (a libvips without HEIF?)");
}
BENCHMARK(vipsThumbnailHeic)
    ->Name("vipsthumbnail_4032x3024_heic_to_1224x918")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
