#pragma once

#include "batch/BatchJob.h"

#include <ostream>
#include <string>
#include <vector>

namespace batch {

// Runs one command line: read the job, decode the input, run the operations in order, write the
// output. Gives the exit status: 0 done, 2 bad argument (a damaged recipe among them), 3
// unreadable input or recipe file, or unwritable output, 4 not enough memory or other system
// resources.
class BatchRunner {
public:
    static constexpr int OK = 0;
    static constexpr int BAD_ARGUMENT = 2;
    static constexpr int FILE_PROBLEM = 3;
    static constexpr int OUT_OF_RESOURCES = 4;

    static int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

private:
    static void runJob(const BatchJob& job, std::ostream& err);
};

} // namespace batch
