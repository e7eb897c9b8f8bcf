#pragma once

// Whether this build runs under AddressSanitizer, as `make test-sanitize` builds it: GCC names it
// with a macro, Clang with a feature test. Randomised tests take fewer rounds there, where every
// step runs several times slower.
namespace sanitizers {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool active = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool active = true;
#else
inline constexpr bool active = false;
#endif
#else
inline constexpr bool active = false;
#endif

// The rounds a randomised test takes: full in a plain build, fewer under the sanitizers.
inline constexpr int rounds(int plain, int sanitized) {
    return active ? sanitized : plain;
}

} // namespace sanitizers
