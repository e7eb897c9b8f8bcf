#pragma once

namespace batch {

// While it lives, whatever is written to the process's stderr goes nowhere. Decoders such as
// libpng print their own complaints about a damaged file straight to stderr, beyond Qt's message
// handler; the program reports the problem itself, in one line.
class SilencedStderr {
public:
    SilencedStderr();
    ~SilencedStderr();
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

private:
    int saved_;
};

} // namespace batch
