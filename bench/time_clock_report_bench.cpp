// The time-clock report of a month at a large clinic, 160 members of 31 days each (4,960 days), from building
// the page to the first painted frame of its member cards (its two loads answered by a loopback service),
// against opening the patients page in the same run.

#include "features/time_clock/screens/time_clock_report_screen.h"
#include "features/time_clock/widgets/time_clock_report_card_list.h"
#include "features/time_clock/widgets/time_clock_report_rows.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QDate>
#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Generates a month of days for each member, nests them in the report answer, and times the page
// until its card list knows every member. The two counts multiply to 160 * 31 = 4,960 days, but
// readiness is judged by members alone. The report and settings answers are registered before the
// first page is built, and the grab and the timed run share one builder and one readiness check.
constexpr int timeClockReportBenchMembers = 160;
constexpr int timeClockReportBenchDays = 31;

QJsonArray timeClockReportBenchDaysOf(int member)
{
    QJsonArray days;
    for (int day = 0; day < timeClockReportBenchDays; ++day) {
        // Gives five worked days and two free ones in every seven, shifted by member: member 0 is
        // free on day offsets 5 and 6, member 1 on 4 and 5. Free days get no punches and zero
        // worked and expected minutes.
        const bool worked = (day + member) % 7 < 5;
        // Each member has a block of 100 ids. The highest offset used is 30 * 2 + 1 = 61, so ids
        // never collide between members; more than 50 days would overflow the block.
        const QJsonArray punches = worked ? QJsonArray { QJsonObject { { "id", member * 100 + day * 2 },
                                                             { "time", "08:05" }, { "type", "clock_in" } },
            QJsonObject { { "id", member * 100 + day * 2 + 1 }, { "time", "17:02" }, { "type", "clock_out" } } }
                                          : QJsonArray();
        // The offsets 0 to 30 run from 2026-12-01 to 2026-12-31. The 537 worked minutes are the
        // span from 08:05 to 17:02.
        days.append(QJsonObject { { "date", QDate(2026, 12, 1).addDays(day).toString(Qt::ISODate) },
            { "punches", punches }, { "late_minutes", day % 9 == 0 ? 12 : 0 }, { "worked_minutes", worked ? 537 : 0 },
            { "expected_minutes", worked ? 480 : 0 }, { "excused", false }, { "absent", false },
            { "incomplete", false } });
    }
    return days;
}

QJsonArray timeClockReportBenchUsers()
{
    QJsonArray users;
    for (int member = 0; member < timeClockReportBenchMembers; ++member) {
        // Fixed figures that agree with one another: 22 days * 537 = 11,814 worked, 22 * 480 =
        // 10,560 expected, and the difference is the balance of 1,254. They are not summed from
        // the generated days, so changing the punches does not change them.
        const QJsonObject totals { { "schedule_type", "fixed" }, { "worked_minutes", 11814 },
            { "expected_minutes", 10560 }, { "balance_minutes", 1254 }, { "worked_days", 22 },
            { "avg_worked_minutes", 537 }, { "late_days", member % 4 }, { "absent_days", member % 3 },
            { "bank_minutes", 0 }, { "avg_in", "08:05" }, { "avg_out", "17:02" } };
        users.append(QJsonObject { { "user_id", member + 1 },
            { "name", QStringLiteral("Colaborador %1 da clínica").arg(member) }, { "avatar_url", QJsonValue() },
            { "totals", totals }, { "days", timeClockReportBenchDaysOf(member) } });
    }
    return users;
}

QWidget* timeClockReportBenchBuild(QWidget* window) { return new TimeClockReportScreen(window); }

QWidget* timeClockReportBenchReady(QWidget* page)
{
    const TimeClockReportCardList* cards = static_cast<TimeClockReportScreen*>(page)->cardList();
    // The null test comes first because the next operand dereferences the card list; a page
    // without one simply counts as not ready.
    const bool ready = cards && cards->rows().memberCount() >= timeClockReportBenchMembers;
    return ready ? cards->view()->viewport() : nullptr;
}

// Nanoseconds from building the page to the first frame that paints its member cards.
qint64 timeClockReportBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), timeClockReportBenchBuild, timeClockReportBenchReady);
}

void BM_TimeClockReportFiveThousandDaysFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/time-clock/report",
        tests::FakeAnswer::json(QJsonObject { { "users", timeClockReportBenchUsers() } }));
    setup.service().on(
        "GET", "/v1/time-clock/settings", tests::FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
    benchGrabPage("time_clock_report", timeClockReportBenchBuild, timeClockReportBenchReady);
    setup.compareWithPatientsPage(state, "time_clock_report", timeClockReportBenchFirstFullFrame);
}

} // namespace

// The iteration count is fixed, so the library does not choose one from the elapsed time.
BENCHMARK(BM_TimeClockReportFiveThousandDaysFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
