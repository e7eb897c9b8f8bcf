#pragma once

// Whether this build runs under AddressSanitizer, as `make test-sanitize` builds it (with
// UndefinedBehaviorSanitizer beside it): GCC names it with a macro, Clang with a feature test.
// Randomised tests take fewer rounds there, where every step runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
#define LUMENO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENO_SANITIZED 1
#endif
#endif
#ifndef LUMENO_SANITIZED
#define LUMENO_SANITIZED 0
#endif

namespace sanitizers {

inline constexpr bool active = LUMENO_SANITIZED;

// The rounds a randomised test takes: full in a plain build, fewer under the sanitizers.
inline constexpr int rounds(int plain, int sanitized) {
    return active ? sanitized : plain;
}

} // namespace sanitizers
