#pragma once

#include <QCoreApplication>
#include <QTimer>

// Runs the event loop until the condition holds, for a bounded number of turns. A ticking timer
// wakes every wait, so a condition that never comes true ends the spin instead of hanging it.
template <typename Condition> bool spinUntil(Condition condition, int turns = 1000) {
    QTimer wake;
    wake.start(5);
    for (int turn = 0; turn < turns && !condition(); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}
