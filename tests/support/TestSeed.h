#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <iostream>
#include <random>

// The seed of a randomised test: the one the environment variable names, to replay a run, or a
// fresh one, so that every run explores new ground. Either way it is printed first, since a
// failure (or a crash) is only worth what it takes to repeat it.
inline std::uint64_t testSeed(const char* variable) {
    const QByteArray given = qgetenv(variable);
    bool ok = false;
    std::uint64_t seed = given.toULongLong(&ok);
    if (!ok) {
        std::random_device device;
        seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    }
    std::cout << "seed " << seed << " (replay with " << variable << "=" << seed << ")" << std::endl;
    return seed;
}
