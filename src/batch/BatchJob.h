#pragma once

#include "batch/BatchOperation.h"
#include "platform/services/photo/PhotoWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace batch {

// Everything a command line asks for, read and checked before any file is touched.
struct BatchJob {
    std::string input;
    std::string output;
    std::vector<BatchOperation> operations;
    std::optional<int> threads;
    // The output PNG's zlib level: the application's own unless asked otherwise.
    int pngLevel = platform::services::PhotoWriter::COMPRESSION_LEVEL;
    bool time = false;
    bool help = false;
};

} // namespace batch
