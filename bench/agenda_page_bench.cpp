// The agenda page moving on by one step, against decoding the same answer alone (QJsonDocument::fromJson
// plus reading its list), in the same run:
// - warm: the day view steps to the next day its neighbour cache holds; measured from the press to the
//   painted frame, before the refresh that follows has answered;
// - cold: the week view steps to the next week, whose answer a loopback service has ready; measured from
//   the press to the answer shown and painted.

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/agenda_memory.h"
#include "features/agenda/services/agenda_range_loader.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_week_view.h"

#include "bench_session_scope.h"
#include "fake_service.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int agendaPageBenchPerDay = 60;

// A clinic day (or each day of a week) of appointments, shaped as the service sends them.
QByteArray agendaPageBenchAnswer(const QDate& date, const QString& view)
{
    const QDate first = view == u"week" ? date.addDays(-(date.dayOfWeek() % 7)) : date;
    const int days = view == u"week" ? 7 : 1;
    QJsonArray appointments;
    for (int d = 0; d < days; ++d) {
        for (int i = 0; i < agendaPageBenchPerDay; ++i) {
            const QDateTime start(first.addDays(d), QTime(7, 0).addSecs((i / 6) * 40 * 60), Qt::OffsetFromUTC, -10800);
            appointments.append(
                QJsonObject { { "id", QStringLiteral("%1-%2").arg(first.addDays(d).toJulianDay()).arg(i) },
                    { "starts_at", start.toString(Qt::ISODate) },
                    { "ends_at", start.addSecs(30 * 60).toString(Qt::ISODate) }, { "status", "scheduled" },
                    { "patient_name", QStringLiteral("Paciente %1").arg(i) }, { "patient_id", i + 1 },
                    { "service", "Consulta de avaliação" },
                    { "professional_name", QStringLiteral("Profissional %1").arg(i % 6) },
                    { "room", QStringLiteral("Sala %1").arg(i % 6) } });
        }
    }
    return QJsonDocument(QJsonObject { { "appointments", appointments } }).toJson(QJsonDocument::Compact);
}

qsizetype agendaPageBenchDecode(const QByteArray& answer)
{
    JsonList list;
    for (const QJsonValue& item : QJsonDocument::fromJson(answer).object().value("appointments").toArray())
        list.append(item.toObject());
    return list.size();
}

class AgendaPageBenchSetup
{
public:
    AgendaPageBenchSetup()
    {
        m_service.setRecording(false);
        // Answers are made once per period and then served as they are: the service has them ready.
        m_service.on("GET", QStringLiteral("/v1/appointments"), [this](const tests::RecordedRequest& request) {
            const QString key = request.queryValue("date") + u' ' + request.queryValue("view");
            const QMutexLocker lock(&m_answersGuard);
            auto known = m_answers.constFind(key);
            if (known == m_answers.constEnd()) {
                const QDate date = QDate::fromString(request.queryValue("date"), Qt::ISODate);
                known = m_answers.insert(key, agendaPageBenchAnswer(date, request.queryValue("view")));
            }
            return tests::FakeAnswer::text(*known, 200, "application/json");
        });
        m_service.on("GET", QStringLiteral("/v1/agenda/time-blocks"), [](const tests::RecordedRequest&) {
            return tests::FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray {} } });
        });
        m_service.start();
        pointBenchScopeAt(m_scope, m_service.origin());
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }

    AgendaScreen* open(QWidget* window, const QString& view)
    {
        auto* screen = new AgendaScreen({ .view = view }, window);
        screen->resize(window->size());
        window->show();
        settle(screen);
        return screen;
    }

    static bool settle(AgendaScreen* screen)
    {
        return tests::waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); },
            std::chrono::seconds(10));
    }

    // Makes the answer of a period before it is asked for.
    void prepare(const QDate& date, const QString& view)
    {
        const QMutexLocker lock(&m_answersGuard);
        m_answers.insert(date.toString(Qt::ISODate) + u' ' + view, agendaPageBenchAnswer(date, view));
    }

private:
    QMutex m_answersGuard;
    QHash<QString, QByteArray> m_answers;
    tests::FakeService m_service;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
};

qint64 agendaPageBenchNs(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed();
}

// `paintNs`: painting the page already shown, the part of a step no data change can remove.
void agendaPageBenchCounters(benchmark::State& state, qint64 stepNs, qint64 decodeNs, qint64 paintNs)
{
    const double iterations = double(state.iterations());
    const double step = double(stepNs) / iterations;
    const double decode = double(decodeNs) / iterations;
    const double paint = double(paintNs) / iterations;
    state.counters["step_to_frame_us"] = step / 1e3;
    state.counters["decode_alone_us"] = decode / 1e3;
    state.counters["paint_alone_us"] = paint / 1e3;
    state.counters["step_over_decode"] = step / decode;
    state.counters["step_over_paint"] = step / paint;
}

void BM_AgendaNextDayWarmToFrame(benchmark::State& state)
{
    AgendaPageBenchSetup setup;
    QWidget window;
    window.resize(1280, 860);
    AgendaScreen* screen = setup.open(&window, QStringLiteral("day"));
    QImage frame(screen->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 stepNs = 0;
    qint64 decodeNs = 0;
    qint64 paintNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The neighbours of the shown day are in the cache before the step.
        AgendaPageBenchSetup::settle(screen);
        // The page without a signed-in user keeps its memories under an empty scope key.
        const QString next
            = agendaDayCacheKey(QStringLiteral("::"), screen->state().query().position.date.addDays(1), {});
        tests::waitUntil([&] { return readProvider(agendaMemoryProvider).day(next) != nullptr; });
        const QByteArray answer
            = agendaPageBenchAnswer(screen->state().query().position.date.addDays(1), QStringLiteral("day"));
        state.ResumeTiming();
        stepNs += agendaPageBenchNs([&] {
            screen->state().stepDate(1);
            screen->render(&frame);
        });
        decodeNs += agendaPageBenchNs([&] { benchmark::DoNotOptimize(agendaPageBenchDecode(answer)); });
        paintNs += agendaPageBenchNs([&] { screen->render(&frame); });
    }
    agendaPageBenchCounters(state, stepNs, decodeNs, paintNs);
    state.counters["shown_rows"]
        = double(screen->findChild<AgendaDayGridView*>(QStringLiteral("agendaDayGrid"))->rows().size());
}

void BM_AgendaNextWeekColdToFrame(benchmark::State& state)
{
    AgendaPageBenchSetup setup;
    QWidget window;
    window.resize(1280, 860);
    AgendaScreen* screen = setup.open(&window, QStringLiteral("week"));
    QImage frame(screen->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 stepNs = 0;
    qint64 decodeNs = 0;
    qint64 paintNs = 0;
    for (auto _ : state) {
        const QDate next = screen->state().query().position.date.addDays(7);
        const QByteArray answer = agendaPageBenchAnswer(next, QStringLiteral("week"));
        setup.prepare(next, QStringLiteral("week"));
        stepNs += agendaPageBenchNs([&] {
            screen->state().stepDate(1);
            AgendaPageBenchSetup::settle(screen);
            screen->render(&frame);
        });
        decodeNs += agendaPageBenchNs([&] { benchmark::DoNotOptimize(agendaPageBenchDecode(answer)); });
        paintNs += agendaPageBenchNs([&] { screen->render(&frame); });
    }
    agendaPageBenchCounters(state, stepNs, decodeNs, paintNs);
}

} // namespace

BENCHMARK(BM_AgendaNextDayWarmToFrame)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaNextWeekColdToFrame)->Iterations(40)->Unit(benchmark::kMillisecond);
