#pragma once

#include "core/state/provider_scope.h"
#include "features/patients/screens/patients_screen.h"

#include "bench_service_thread.h"
#include "bench_session_scope.h"
#include "bench_waiting_turns.h"
#include "fake_service.h"
#include "subtree_paint_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QSize>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <optional>

namespace oravela {

// Nanoseconds from the start of `clock` to the first paint of `watched`, asking for one.
inline qint64 benchUntilPainted(QWidget* watched, const QElapsedTimer& clock)
{
    const tests::SubtreePaintWatch watch(watched);
    tests::requestSubtreePaint(watched);
    const BenchWaitingTurns turns;
    while (!watch.painted())
        turns.next();
    return clock.nsecsElapsed();
}

// Notes the first paint inside the widget `ready` answers for, from the moment it answers one. Asked before
// each frame rather than between turns of the loop: a page given its data and painted within one turn would
// otherwise be asked for a second frame, and timed to it, whenever the turn happened to hold both. Once a
// frame, not at each widget's paint: `ready` may search the page, and a frame paints dozens of widgets.
class BenchReadyPaintWatch final : public QObject
{
public:
    BenchReadyPaintWatch(QWidget* page, const std::function<QWidget*(QWidget* page)>& ready, const QElapsedTimer& clock)
        : m_page(page)
        , m_ready(ready)
        , m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~BenchReadyPaintWatch() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(BenchReadyPaintWatch)

    bool painted() const { return m_painted; }
    // Nanoseconds on the clock when that frame was out: at the first event after its paints, which work left
    // for after the frame (a list's further rows) follows in the same turn of the loop.
    std::optional<qint64> frameOut() const { return m_frameOut; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_painted) {
            if (!m_frameOut && event->type() != QEvent::Paint)
                m_frameOut = m_clock.nsecsElapsed();
            return QObject::eventFilter(watched, event);
        }
        // A frame starts with the window asked to update (or exposed, the first time).
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose)
            m_target = m_ready(m_page);
        else if (event->type() == QEvent::Paint && m_target && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            m_painted = widget == m_target || m_target->isAncestorOf(widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_page;
    const std::function<QWidget*(QWidget* page)>& m_ready;
    const QElapsedTimer& m_clock;
    QPointer<QWidget> m_target;
    bool m_painted = false;
    std::optional<qint64> m_frameOut;
};

// Nanoseconds from building a page in a shown window of `size` to the first paint of the widget `ready`
// answers for it; `ready` answers null until the page holds everything it was given.
inline qint64 benchPageFirstFullFrame(
    QSize size, const std::function<QWidget*(QWidget*)>& build, const std::function<QWidget*(QWidget* page)>& ready)
{
    QWidget window;
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QElapsedTimer clock;
    clock.start();
    QWidget* page = build(&window);
    const BenchReadyPaintWatch watch(page, ready, clock);
    layout->addWidget(page);
    window.show();
    bool asked = false;
    const BenchWaitingTurns turns;
    while (!watch.painted()) {
        // A page that holds everything without a paint on its way is asked for one (an update already
        // asked for takes this one in).
        if (QWidget* watched = asked ? nullptr : ready(page)) {
            tests::requestSubtreePaint(watched);
            asked = true;
        }
        turns.next();
    }
    return watch.frameOut().value_or(clock.nsecsElapsed());
}

// A signed-in scope over a loopback service on its own thread, for pages timed to their first frame.
class BenchPageSetup
{
public:
    explicit BenchPageSetup(QSize window = QSize(1366, 768))
        : m_window(window)
    {
        pointBenchScopeAt(m_scope, m_service.origin());
    }

    tests::FakeService& service() { return m_service.routes(); }
    // The routes are all there: the service thread answers from now on.
    void routesDeclared() { m_service.routesDeclared(); }

    // Nanoseconds from building the page inside a shown window to its first painted frame: the frame before any
    // answer, which a remote service's round trip would never beat, so the service holds its answers until then.
    qint64 openToFirstFrame(const std::function<QWidget*(QWidget*)>& build)
    {
        m_service.routesDeclared();
        const BenchServiceThread::Hold hold(m_service);
        QWidget window;
        window.resize(m_window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QElapsedTimer clock;
        clock.start();
        QWidget* page = build(&window);
        const tests::SubtreePaintWatch watch(page);
        layout->addWidget(page);
        window.show();
        const BenchWaitingTurns turns;
        while (!watch.painted())
            turns.next();
        return clock.nsecsElapsed();
    }

    // Each iteration times `page`, then opens the patients page, so both see the same machine state; the
    // counters are "<name>_ms", "patients_ms", "<name>_per_patients" and "cores", the cores the run may use: a
    // long answer is read on as many threads (eight at most), so a ratio holds for the count it was taken with.
    void compareWithPatientsPage(benchmark::State& state, const std::string& name, const std::function<qint64()>& page)
    {
        m_service.routesDeclared();
        qint64 measured = 0;
        qint64 patients = 0;
        // Once untimed: the process's first page pays for what every later one finds ready (the font
        // database, the style's caches), which is no page's own cost.
        page();
        openToFirstFrame(patientsPage);
        handleLeftovers();
        for (auto _ : state) {
            measured += page();
            handleLeftovers();
            patients += openToFirstFrame(patientsPage);
            handleLeftovers();
        }
        state.counters[name + "_ms"] = double(measured) / 1e6 / double(state.iterations());
        state.counters["patients_ms"] = double(patients) / 1e6 / double(state.iterations());
        state.counters[name + "_per_patients"] = patients > 0 ? double(measured) / double(patients) : 0.0;
        state.counters["cores"] = QThread::idealThreadCount();
        if (std::getenv("ORAVELA_BENCH_OPENINGS_MEMORY"))
            countMemoryOverOpenings(state, page);
    }

    static QWidget* patientsPage(QWidget* parent) { return new PatientsScreen(PatientsRouteValues {}, parent); }

    // What a timed page leaves behind is handled before the next one is timed, which would otherwise pay for it:
    // the patients page's answers, held until its first frame, come in once it is gone, and a page's records are
    // let go of on pooled threads (a page timed after a long list's page was slowed by its release). The loop
    // turns without sleeping meanwhile: a machine left idle between two openings is slower at the next.
    static void handleLeftovers()
    {
        QElapsedTimer turning;
        turning.start();
        while (turning.elapsed() < leftoverTurnsMs
            || (QThreadPool::globalInstance()->activeThreadCount() > 0 && turning.elapsed() < leftoverTurnsMostMs))
            QCoreApplication::processEvents();
    }

    // Heap in use and resident memory after the 10th and the 50th opening, outside the timed loop: a page that
    // keeps something per opening grows between the two. The 100th tells a cache filling to its bound, which
    // grows less in the second stretch, from a keeping that grows as much again. Each opening's records are let
    // go of on pooled threads, so those are waited for before the heap is read.
    static void countMemoryOverOpenings(benchmark::State& state, const std::function<qint64()>& page)
    {
        double heapAtTen = 0;
        double residentAtTen = 0;
        double heapAtFifty = 0;
        for (int opening = 1; opening <= 100; ++opening) {
            page();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThreadPool::globalInstance()->waitForDone();
            if (opening == 10) {
                heapAtTen = heapInUseKiB();
                residentAtTen = residentKiB();
            } else if (opening == 50) {
                heapAtFifty = heapInUseKiB();
                state.counters["heap_growth_10_to_50_kib"] = heapAtFifty - heapAtTen;
                state.counters["rss_growth_10_to_50_kib"] = residentKiB() - residentAtTen;
            }
        }
        state.counters["heap_growth_50_to_100_kib"] = heapInUseKiB() - heapAtFifty;
    }

    static double heapInUseKiB()
    {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd) / 1024.0;
    }

    static double residentKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toDouble();
        }
        return 0;
    }

private:
    static constexpr qint64 leftoverTurnsMs = 10;
    static constexpr qint64 leftoverTurnsMostMs = 500;
    QSize m_window;
    BenchServiceThread m_service;
    ProviderScope m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed = std::make_unique<ProviderScope::Installed>(m_scope);
};

} // namespace oravela
