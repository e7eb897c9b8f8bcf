#pragma once

#include <QString>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace bench {

// The vips tools run as the peer of an import or a save, on one thread as Lumeno's cases do.
inline std::string quoted(const QString& path) {
    return QStringLiteral("'%1'").arg(path).toStdString();
}

inline bool runQuietly(const std::string& command) {
    return std::system(("VIPS_CONCURRENCY=1 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool vipsInstalled() {
    static const bool installed = runQuietly("vips --version");
    return installed;
}

// Times the vips command, one run an iteration; skipped where vips is missing or fails.
inline void timeVips(benchmark::State& state, const std::string& command) {
    if (!vipsInstalled()) {
        state.SkipWithError("libvips-tools is not installed (scripts/install-deps --bench)");
        return;
    }
    for (auto _ : state)
        if (!runQuietly(command))
            state.SkipWithError("the vips command failed");
}

} // namespace bench
