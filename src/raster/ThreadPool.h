#pragma once

#include <cstddef>
#include <functional>

namespace raster {

// The process-wide workers that share the rows of large bitmaps. The rows are cut into bands
// whose size depends only on the row count and the row width, never on the number of threads,
// and every pixel primitive computes a row from its inputs alone, so the bytes out are the same
// for any thread count. The workers are started once, on first use, and kept.
class ThreadPool {
public:
    // The number of threads that share a job, the caller's included; 1 runs everything on the
    // caller's thread. Starts at defaultThreadCount().
    static int threadCount();
    // Values below 1 restore defaultThreadCount(). Call it while no job is running.
    static void setThreadCount(int count);
    // The hardware concurrency, at most 8: beyond that the memory bus rather than the cores
    // limits the pixel loops, while screen-size pictures give too little work per thread.
    static int defaultThreadCount();

    // Runs task(firstRow, endRow) over the bands of rows 0 .. rowCount - 1 and returns when all
    // are done. Bitmaps below about 64 K pixels stay on the caller's thread; so does a job
    // started from inside a task. Bands run in no particular order, so a task may only write
    // its own rows.
    static void forRows(int rowCount, std::size_t pixelsPerRow,
                        const std::function<void(int firstRow, int endRow)>& task);
};

} // namespace raster
