#pragma once

#include <QByteArray>

namespace platform::services {

// The chunk layout of a PNG file, checked before libpng sees it: libpng sets aside room for a
// chunk from the length its header claims, so one lying length in a small file would cost
// gigabytes before the file is found to be short.
class PngChunks {
public:
    // Whether the data starts with the PNG signature.
    static bool isPng(const QByteArray& data);
    // Whether every chunk up to IEND, or up to the end of the data when that comes first, fits
    // in the bytes after its header, with its CRC. A file cut between two chunks passes: libpng
    // tells what is missing then.
    static bool lengthsFit(const QByteArray& png);
};

} // namespace platform::services
