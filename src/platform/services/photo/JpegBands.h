#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>

#include <vector>

struct jpeg_decompress_struct;

namespace platform::services {

// A large single-scan JPEG decoded in bands of rows at once on the raster workers, each band by
// a decompressor of its own that skips to its first row. Skipping still reads the compressed
// data before the band (it cannot be entered in the middle), but none of its transforms and
// colour conversion, which are most of the work; every row comes out as the whole decode gives
// it, since no row of these files depends on another's.
class JpegBands {
public:
    // Whether the decode `started` (after jpeg_start_decompress) is worth cutting into bands on
    // this machine and can be: one scan, three or one colour channels, and every component
    // decoded at the output's own size, so no row is made from its neighbours.
    static bool suit(const jpeg_decompress_struct& started);
    // Fills the bitmap (of the started decode's output size) with the decode of the same bytes
    // at the same scale and colours. False when any band meets an error or a warning of
    // damaged data: the bitmap's rows are then partly written, and the caller's own decode from
    // the start is the one that counts.
    static bool decode(const QByteArray& bytes, const jpeg_decompress_struct& started,
                       raster::BitmapData& bitmap);
    // The first row of each of bandCount bands over height rows, then height: each on a whole
    // row of blocks (blockRows rows) and later bands shorter, since each first reads its way
    // past the ones before.
    static std::vector<int> bandStarts(int height, int blockRows, int bandCount);
};

} // namespace platform::services
