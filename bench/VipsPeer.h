#pragma once

#include <QString>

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

} // namespace bench
