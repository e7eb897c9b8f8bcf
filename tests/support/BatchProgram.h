#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace fixtures {

struct BatchRun {
    // -1 when the program did not end by itself (a crash, or killed for running too long).
    int exitCode = -1;
    QString errors;
};

// Runs the built lumeno-batch program (LUMENO_BATCH_BINARY, which only the batch tests define)
// and collects its exit code and its error output. childSetUp runs in the child before the
// program starts, to narrow its limits.
inline BatchRun runBatch(const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                         const std::function<void()>& childSetUp = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    process.start(LUMENO_BATCH_BINARY, arguments);
    // A bound, not a pause: a hung program fails the test instead of stalling the suite.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "lumeno-batch did not finish";
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace fixtures
