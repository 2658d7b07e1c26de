/*
 * Measures what a window costs while nobody touches it, by listening to the event loop rather than
 * changing it. The constructor hooks the dispatcher, the models of the window's views and an
 * application-wide event filter, which then only add to counters. A run clears those counters,
 * spins the event loop for the given time while a timer samples memory, and turns the totals into
 * rates per minute on the benchmark state. Build it on the window's thread once the views have
 * their models, then call run.
 */
#pragma once

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace oravela {

// Minutes an idle bench sits: ORAVELA_CHAT_IDLE_MINUTES (fractions allowed), three by default.
inline double idleBenchMinutes()
{
    bool ok = false;
    const double minutes = qEnvironmentVariable("ORAVELA_CHAT_IDLE_MINUTES").toDouble(&ok);
    // "0.5" gives half a minute. An unset variable, text that is no number, zero and negative
    // values all fall back to three.
    return ok && minutes > 0 ? minutes : 3.0;
}

// Counts what an idle window costs while the event loop runs: CPU time of its thread (and of the process),
// wake-ups of the loop, timer events,
// paints, layout passes and row changes of the item views' models, requests counted by the caller, and
// resident memory sampled every ten seconds.
class IdleMeter : public QObject
{
public:
    explicit IdleMeter(QWidget& window)
    {
        // The dispatcher signals awake after each return from waiting, so this counts how often
        // the loop was roused, whatever the cause. Passing this as context ends the connection
        // with the meter.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { ++m_wakeUps; });
        // Looks at the window once. A view added later, or a model set on a view later, is not
        // counted.
        for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
            if (view->model())
                watchModel(*view->model());
        }
        // A filter on the application sees the events of every object in its thread, so paints and
        // timers outside the given window count too.
        qApp->installEventFilter(this);
    }
    ~IdleMeter() override { qApp->removeEventFilter(this); }

    // Called from the service's thread.
    void countRequest() { ++m_requests; }

    // Runs the event loop for `minutes`, then writes the counters.
    void run(benchmark::State& state, double minutes)
    {
        // Fractions survive down to the millisecond: 0.5 minutes becomes 30,000 ms.
        const auto length = std::chrono::milliseconds(qint64(minutes * 60'000));
        QEventLoop loop;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [this] { sample(); });
        // The sampler's own ticks pass through the event filter as well, adding about six timer
        // events a minute to the result.
        sampler.start(std::chrono::seconds(10));
        QTimer::singleShot(length, &loop, &QEventLoop::quit);
        // Drops all that was counted since construction, such as the window's first paints, and
        // takes the first sample. The CPU readings follow it so that this sample's file read is
        // not charged to the run.
        reset();
        const double threadStart = threadCpuSeconds();
        const double processStart = processCpuSeconds();
        loop.exec();
        // Closes the series at the real end, so even a run shorter than ten seconds has two
        // samples for the slope.
        sample();
        const double used = threadCpuSeconds() - threadStart;
        const double withService = processCpuSeconds() - processStart;
        // Rates use the minutes that really passed, not those asked for, as the loop may quit
        // late.
        const double elapsed = double(m_clock.elapsed()) / 60'000.0;
        // With 1.8 s of CPU over 3 minutes this gives 1.8 / 180 * 100 = 1 percent, and the next
        // counter 600 ms per minute.
        state.counters["cpu_pct"] = used / (elapsed * 60.0) * 100.0;
        state.counters["cpu_ms_per_min"] = used * 1000.0 / elapsed;
        state.counters["process_cpu_pct"] = withService / (elapsed * 60.0) * 100.0;
        state.counters["wakeups_per_min"] = double(m_wakeUps) / elapsed;
        state.counters["timer_events_per_min"] = double(m_timers) / elapsed;
        state.counters["paints_per_min"] = double(m_paints) / elapsed;
        state.counters["layouts_per_min"] = double(m_layouts) / elapsed;
        state.counters["row_changes_per_min"] = double(m_rowChanges) / elapsed;
        state.counters["requests_per_min"] = double(m_requests) / elapsed;
        // front() and back() need a non-empty list, which the sample taken in reset() guarantees.
        state.counters["rss_start_mb"] = double(m_rss.front()) / 1048576.0;
        state.counters["rss_end_mb"] = double(m_rss.back()) / 1048576.0;
        state.counters["rss_slope_kb_per_min"] = slope(m_rss) / 1024.0;
        state.counters["heap_start_mb"] = double(m_heap.front()) / 1048576.0;
        state.counters["heap_end_mb"] = double(m_heap.back()) / 1048576.0;
        state.counters["heap_slope_kb_per_min"] = slope(m_heap) / 1024.0;
        printTraces();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
            ++m_timers;
            break;
        case QEvent::Paint:
            ++m_paints;
            trace(watched, "paint");
            break;
        case QEvent::LayoutRequest:
            ++m_layouts;
            trace(watched, "layout");
            break;
        default:
            break;
        }
        // The base class answers false, so each event still reaches its target; the filter only
        // watches.
        return QObject::eventFilter(watched, event);
    }

private:
    // With ORAVELA_CHAT_IDLE_TRACE set, which widgets were painted or laid out, to find the waste.
    void trace(QObject* watched, const char* what)
    {
        if (m_traced)
            ++m_traces[QString::fromLatin1(what) + u' ' + QString::fromLatin1(watched->metaObject()->className()) + u' '
                + watched->objectName()];
    }

    void printTraces() const
    {
        if (!m_traced)
            return;
        // QHash keeps no order, so lines come out unsorted; the count leads each line, padded to
        // eight columns, which lets a numeric sort rank them.
        for (auto at = m_traces.cbegin(); at != m_traces.cend(); ++at)
            fprintf(stderr, "%8lld %s\n", at.value(), qPrintable(at.key()));
    }

    void watchModel(QAbstractItemModel& model)
    {
        // Adds one per signal, not per row: a dataChanged over 50 rows counts once.
        const auto count = [this] { ++m_rowChanges; };
        connect(&model, &QAbstractItemModel::modelReset, this, count);
        connect(&model, &QAbstractItemModel::layoutChanged, this, count);
        connect(&model, &QAbstractItemModel::rowsInserted, this, count);
        connect(&model, &QAbstractItemModel::rowsRemoved, this, count);
        connect(&model, &QAbstractItemModel::dataChanged, this, count);
    }

    void reset()
    {
        m_wakeUps = m_timers = m_paints = m_layouts = m_rowChanges = m_requests = 0;
        m_rss.clear();
        m_heap.clear();
        m_minutes.clear();
        // The clock must start before the sample, which reads the elapsed time; the first point
        // then lies near minute zero.
        m_clock.start();
        sample();
    }

    void sample()
    {
        // The three lists grow together, so one index means one moment in all of them. The slope
        // depends on that.
        m_minutes.push_back(double(m_clock.elapsed()) / 60'000.0);
        m_rss.push_back(residentBytes());
        // Bytes in allocated heap blocks. Resident memory can stay high after a free, so the two
        // together help tell growth in live data from pages the allocator keeps.
        m_heap.push_back(double(mallinfo2().uordblks));
    }

    static double residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        // The second field is the resident size in pages: 25,000 pages of 4,096 bytes make
        // 102,400,000 bytes. An unreadable file gives 0 rather than stopping the run.
        return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
    }

    // The window's thread alone: the loopback service answers on a thread of its own.
    static double threadCpuSeconds()
    {
        timespec at {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return double(at.tv_sec) + double(at.tv_nsec) / 1e9;
    }

    static double processCpuSeconds()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& at) { return double(at.tv_sec) + double(at.tv_usec) / 1e6; };
        // User and system time of all the process's threads, so the loopback service is included
        // here.
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    // Least-squares bytes per minute over the samples.
    double slope(const std::vector<double>& values) const
    {
        const std::size_t n = values.size();
        if (n < 2)
            return 0;
        double meanX = 0;
        double meanY = 0;
        for (std::size_t i = 0; i < n; ++i) {
            meanX += m_minutes[i];
            meanY += values[i];
        }
        meanX /= double(n);
        meanY /= double(n);
        double covariance = 0;
        double spread = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Minutes 0, 1, 2 with values 100, 110, 120 have means 1 and 110, covariance 20 and
            // spread 2, so the slope is 10 per minute.
            covariance += (m_minutes[i] - meanX) * (values[i] - meanY);
            spread += (m_minutes[i] - meanX) * (m_minutes[i] - meanX);
        }
        // Samples all taken at the same instant have no spread, and dividing by it would not give
        // a number.
        return spread > 0 ? covariance / spread : 0.0;
    }

    QElapsedTimer m_clock;
    qint64 m_wakeUps = 0;
    qint64 m_timers = 0;
    qint64 m_paints = 0;
    qint64 m_layouts = 0;
    qint64 m_rowChanges = 0;
    // Atomic because countRequest() runs on the service's thread while run() resets and reads it;
    // the other counters change on the window's thread alone.
    std::atomic<qint64> m_requests = 0;
    std::vector<double> m_minutes;
    std::vector<double> m_rss;
    std::vector<double> m_heap;
    // Read once at construction, so a change of the variable during a run has no effect.
    const bool m_traced = qEnvironmentVariableIsSet("ORAVELA_CHAT_IDLE_TRACE");
    QHash<QString, qint64> m_traces;
};

} // namespace oravela
