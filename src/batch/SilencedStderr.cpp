/*
 * Points the stderr descriptor at /dev/null and keeps a duplicate of it for the destructor to
 * restore.
 */
#include "batch/SilencedStderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace batch {

SilencedStderr::SilencedStderr() : saved_(dup(STDERR_FILENO)) {
    // Text buffered so far still belongs to the real stderr.
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
}

SilencedStderr::~SilencedStderr() {
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

} // namespace batch
