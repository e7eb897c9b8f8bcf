#pragma once

#include "batch/BatchJob.h"

#include <string>
#include <vector>

namespace batch {

// Reads `lumeno-batch INPUT OUTPUT [OPERATION ...] [--threads N] [--time]` into a job. Every
// operation's argument is read here, so a bad one stops the program before any file is opened.
class ArgumentParser {
public:
    // Throws ArgumentError with one line naming the problem.
    static BatchJob parse(const std::vector<std::string>& words);
};

} // namespace batch
