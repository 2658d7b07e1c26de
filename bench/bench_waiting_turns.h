#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace oravela {

// Turns of the event loop that sleep until something happens, as the program's own loop does: a timed wait that
// polls keeps a core busy, which a page reading a long answer on pooled threads would otherwise have. A timer
// wakes it now and then, so a condition no event tells of is still seen.
class BenchWaitingTurns
{
public:
    BenchWaitingTurns() { m_wake.start(5); }

    void next() const { QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

private:
    QTimer m_wake;
};

} // namespace oravela
