#pragma once

#include <QString>

#include <cstdint>

namespace utils {

// Identifiers that do not collide, made without asking the file system: the clock, the device's
// capability summary, a random number and a call counter, hashed with SHA-1. The form is 36
// characters: 32 upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-".
class GUID {
public:
    // capabilities: the device's capability summary, URL-encoded name=value pairs joined by "&".
    static QString create(const QString& capabilities);
    // The identifier form of a text's SHA-1 digest; each UTF-16 code unit counts as its low byte.
    static QString fromText(const QString& text);

private:
    static std::uint64_t counter_;
};

} // namespace utils
