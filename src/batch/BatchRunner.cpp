#include "batch/BatchRunner.h"

#include "batch/ArgumentError.h"
#include "batch/ArgumentParser.h"
#include "batch/FileError.h"
#include "batch/ImageFile.h"
#include "batch/PngSides.h"
#include "batch/SilencedStderr.h"
#include "batch/UsageText.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>

namespace batch {

namespace {

void printTime(std::ostream& err, const std::string& name, std::chrono::steady_clock::duration elapsed) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %.3f ms\n", name.c_str(),
                  std::chrono::duration<double, std::milli>(elapsed).count());
    err << line;
}

// A recipe's positions are in the upright photo's axes; other operations see INPUT as stored.
raster::BitmapPtr readInput(const BatchJob& job) {
    const bool upright = std::any_of(job.operations.begin(), job.operations.end(),
                                     [](const BatchOperation& operation) { return operation.replaysRecipe; });
    return upright ? ImageFile::readUpright(job.input) : ImageFile::read(job.input);
}

} // namespace

int BatchRunner::run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    try {
        const BatchJob job = ArgumentParser::parse(words);
        if (job.help) {
            out << UsageText::text();
            return OK;
        }
        runJob(job, err);
        return OK;
    } catch (const ArgumentError& error) {
        err << "lumeno-batch: " << error.what() << "\n";
        return BAD_ARGUMENT;
    } catch (const FileError& error) {
        err << "lumeno-batch: " << error.what() << "\n";
        return FILE_PROBLEM;
    } catch (const std::bad_alloc&) {
        err << "lumeno-batch: not enough memory for the job\n";
        return OUT_OF_RESOURCES;
    } catch (const std::system_error& error) {
        // The worker threads of a large picture, for one, may find no room for their stacks.
        err << "lumeno-batch: not enough system resources for the job (" << error.what() << ")\n";
        return OUT_OF_RESOURCES;
    }
}

void BatchRunner::runJob(const BatchJob& job, std::ostream& err) {
    if (job.threads)
        raster::ThreadPool::setThreadCount(*job.threads);
    const bool opensInput = !job.operations.empty() && job.operations.front().read;
    raster::BitmapPtr bitmap = opensInput ? nullptr : readInput(job);
    for (const BatchOperation& operation : job.operations) {
        const auto start = std::chrono::steady_clock::now();
        if (operation.read)
            bitmap = operation.read(job.input);
        else
            operation.run(bitmap);
        if (job.time)
            printTime(err, operation.name, std::chrono::steady_clock::now() - start);
    }
    // An input can be wider than PNG allows and still within the pixel limit.
    PngSides::check(bitmap->width(), bitmap->height());
    // libpng reports a failure on stderr itself, beside the program's own line.
    const SilencedStderr quiet;
    ImageFile::write(*bitmap, job.output, job.pngLevel);
}

} // namespace batch
