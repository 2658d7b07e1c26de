#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace oravela {

// Turns of the event loop that sleep until something happens, as the program's own loop does: a timed wait that
// polls keeps a core busy, which a page reading a long answer on pooled threads would otherwise have. A timer
// wakes it now and then, so a condition no event tells of is still seen. A wait that outlasts any opening ends
// the run: a page that never shows what its bench waits for would otherwise hold the run for ever.
class BenchWaitingTurns
{
public:
    BenchWaitingTurns()
    {
        m_wake.start(5);
        m_waiting.start();
    }

    void next() const
    {
        if (m_waiting.elapsed() > waitLimitMs)
            qFatal("a bench waited over %d s for a page's frame: what it waits for never came", waitLimitMs / 1000);
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }

private:
    static constexpr int waitLimitMs = 60000;
    QTimer m_wake;
    QElapsedTimer m_waiting;
};

} // namespace oravela
