#pragma once

#include "raster/ThreadPool.h"

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A line of /proc/self/status such as "VmHWM:  12345 kB", in kilobytes.
inline long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// What one run of job holds at its peak, measured in a child process that does nothing else. A
// first run there brings in every page of code and every table the job touches; then the
// resident high-water mark is reset to the resident size ("5" into clear_refs) and a second run
// raises it by what that run holds at its peak. Large blocks come straight from mmap in the
// child, so heap pages freed earlier cannot hide part of the peak. The child runs on one thread
// (memory does not depend on the thread count). -1 when a run fails.
inline long peakKilobytes(const std::function<bool()>& job) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The pool's workers stay behind in the parent: the child runs every row itself.
        raster::ThreadPool::setThreadCount(1);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        long grown = -1;
        if (job()) {
            malloc_trim(0);
            const long baseline = statusKilobytes("VmRSS");
            std::ofstream("/proc/self/clear_refs") << "5";
            if (job())
                grown = statusKilobytes("VmHWM") - baseline;
        }
        [[maybe_unused]] const auto written = write(pipeEnds[1], &grown, sizeof grown);
        _exit(0);
    }
    close(pipeEnds[1]);
    long grown = -1;
    if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return grown;
}
