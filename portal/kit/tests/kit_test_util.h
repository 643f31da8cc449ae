// Helpers of the kit's tests: scratch snapshots and event pumping.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <string>

#include "platform/testkit/scratch.h"
#include "portal/kit/kit_skin.h"

namespace kittest {

// Processes events for about ms milliseconds.
inline void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// Processes events until done() holds or limitMs passed; true when it held.
template <class F>
bool PumpUntil(F done, int limitMs = 1000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Snapshot folder of the test binary (kept for the run, copied on request).
inline std::string SnapshotFolder() {
    static testkit::ScratchDir dir;
    return dir.str();
}

}  // namespace kittest
