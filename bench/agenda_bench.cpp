// The agenda's views with a busy clinic: 2,000 appointments across 10 professionals in one week (layout plus
// paint of the whole week, and one scroll step of a window-sized view), the same 2,000 across one month, and
// one day of 300 appointments in the day grid, each against painting as many plain rectangles on a surface of
// the same size in the same run.

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_week_view.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int agendaBenchAppointments = 2000;
constexpr int agendaBenchProfessionals = 10;
constexpr QSize agendaBenchWindow(1400, 900);
// A Sunday, so the remainder i % 7 used below counts days from Sunday (0) to Saturday (6) within
// one week.
const QDate agendaBenchSunday(2024, 3, 10);

// Spreads the appointments by index alone, so each run gets the same data: the day changes
// fastest, then the professional, then the time slot. Index 75 gives day 5, professional 0 and
// slot 1, which is Friday 15 March at 07:26. The five days from Sunday to Thursday hold 286
// appointments, the other two 285.
oravela::AgendaWeekInput agendaBenchWeek()
{
    const char* const statuses[] = { "scheduled", "confirmed", "waiting", "in_progress", "completed", "cancelled" };
    oravela::AgendaWeekInput input;
    input.date = agendaBenchSunday;
    for (int i = 0; i < agendaBenchAppointments; ++i) {
        const int day = i % 7;
        const int professional = (i / 7) % agendaBenchProfessionals;
        const int slot = i / (7 * agendaBenchProfessionals);
        // Slots start 26 minutes apart and last 25, so one professional's appointments never
        // overlap, while up to ten professionals share each start time. Slots run from 0 to 28,
        // the last starting at 19:08.
        const QDateTime start(agendaBenchSunday.addDays(day), QTime(7, 0).addSecs(slot * 26 * 60), Qt::UTC);
        // The start was built as clinic wall time labelled UTC; adding three hours turns it into
        // the real instant, so 07:00 at the clinic is sent as 10:00Z. The latest end, 22:33Z,
        // stays on the same UTC date.
        input.appointments.append(
            QJsonObject { { "id", QString::number(i) }, { "starts_at", start.addSecs(3 * 3600).toString(Qt::ISODate) },
                { "ends_at", start.addSecs(3 * 3600 + 25 * 60).toString(Qt::ISODate) },
                { "status", QString::fromLatin1(statuses[i % 6]) },
                { "patient_name", QStringLiteral("Paciente %1").arg(i) },
                { "professional_name", QStringLiteral("Profissional %1").arg(professional) },
                { "room", QStringLiteral("Sala %1").arg(professional) } });
    }
    return input;
}

// A scope with the clinic three hours behind UTC, as the views read it.
struct AgendaBenchScope
{
    // Declared before its installation, which refers to it: members are built in this order and
    // destroyed in reverse. The constructor body runs after both, so the clock it sets is read
    // with this scope installed.
    oravela::ProviderScope scope;
    oravela::ProviderScope::Installed installed { scope };
    AgendaBenchScope() { oravela::readProvider(oravela::clinicClockProvider).setOffsetMinutes(-180); }
};

// Tall enough to show every hour: the whole week is painted.
QSize agendaBenchFullWeek() { return { agendaBenchWindow.width(), 40 + 8 + 14 * 48 + 20 }; }

// Lays the rectangles out in rows of 70, with no text or layout work. On a surface 1400 wide each
// cell is about 19.3 pixels; index 75 lands in column 5 of row 1, at y = 20. 2,000 rectangles take
// 29 rows, or 580 pixels, which fits the 740-pixel height of the full week.
void agendaBenchPaintRectangles(QImage& surface, int count)
{
    const int columns = 70;
    const double width = (surface.width() - 48) / double(columns);
    QPainter painter(&surface);
    painter.fillRect(surface.rect(), Qt::white);
    for (int i = 0; i < count; ++i)
        painter.fillRect(QRectF(48 + (i % columns) * width, (i / columns) * 20.0, width - 2, 20), QColor(59, 130, 246));
}

void BM_AgendaPlainRectangles(benchmark::State& state)
{
    QImage surface(agendaBenchFullWeek(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        agendaBenchPaintRectangles(surface, agendaBenchAppointments);
}

// The input is built once before the loop, and handing it to the view is timed together with the
// paint.
void BM_AgendaWeekLayoutAndPaint(benchmark::State& state)
{
    const AgendaBenchScope scope;
    const oravela::AgendaWeekInput week = agendaBenchWeek();
    oravela::AgendaWeekView view(nullptr);
    view.resize(agendaBenchFullWeek());
    // Must be set before show(): the view then counts as visible and gets its geometry without a
    // window appearing on the screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QImage surface(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setInput(week);
        view.viewport()->render(&surface);
    }
}

// Each iteration moves the bar once and repaints; setInput is called before the loop, so that call
// is not timed.
void BM_AgendaWeekScrollStep(benchmark::State& state)
{
    const AgendaBenchScope scope;
    oravela::AgendaWeekView view(nullptr);
    view.resize(agendaBenchWindow);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.setInput(agendaBenchWeek());
    QImage surface(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    int step = 48;
    for (auto _ : state) {
        // Turns round at either end so that the bar keeps moving however many iterations run. With
        // a maximum of 100 the values go 0, 48, 96, 48, 0, 48.
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        view.viewport()->render(&surface);
    }
}

// The week's appointments moved into the days of one month (March 2024), so each day holds about 65.
oravela::JsonList agendaBenchMonth()
{
    oravela::JsonList month;
    const oravela::AgendaWeekInput week = agendaBenchWeek();
    for (int i = 0; i < week.appointments.size(); ++i) {
        QJsonObject appointment = week.appointments.at(i);
        // The shift is -9, -2, 5 or 12 days, changing after every seven appointments, which sends
        // the week of 10 to 16 March to days 1 to 28. Index 8 starts on 11 March, gets -2 and
        // lands on 9 March. Each of those days receives 71 or 72 appointments; 29 to 31 March
        // receive none.
        const int shift = 7 * ((i / 7) % 4) - 9;
        for (const char* key : { "starts_at", "ends_at" }) {
            const QDateTime at = QDateTime::fromString(appointment.value(QLatin1String(key)).toString(), Qt::ISODate);
            // Moving both ends by the same whole number of days keeps the time of day and the
            // 25-minute length.
            appointment.insert(QLatin1String(key), at.addDays(shift).toString(Qt::ISODate));
        }
        month.append(appointment);
    }
    return month;
}

void BM_AgendaMonthLayoutAndPaint(benchmark::State& state)
{
    const AgendaBenchScope scope;
    const oravela::JsonList month = agendaBenchMonth();
    oravela::AgendaMonthView view(nullptr);
    view.resize(agendaBenchWindow);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QImage surface(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Passed again on each iteration so that the view's handling of new input is timed with
        // its paint.
        view.setInput(agendaBenchSunday, month, {});
        view.render(&surface);
    }
}

constexpr int agendaBenchDayAppointments = 300;

// One day of the week's appointments, every one of them on the Tuesday.
oravela::DayGridInput agendaBenchDay()
{
    oravela::DayGridInput input;
    const oravela::AgendaWeekInput week = agendaBenchWeek();
    for (int i = 0; i < agendaBenchDayAppointments; ++i) {
        QJsonObject appointment = week.appointments.at(i);
        // Cancels the day offset given by agendaBenchWeek and adds two: index 5 was on Friday,
        // gets -3 and lands on Tuesday 12 March. Folding seven days into one makes the overlap
        // dense: the 300 appointments share five start times from 07:00 to 08:44, 70 at each of
        // the first four and 20 at the last.
        const int shift = 2 - i % 7;
        for (const char* key : { "starts_at", "ends_at" }) {
            const QDateTime at = QDateTime::fromString(appointment.value(QLatin1String(key)).toString(), Qt::ISODate);
            appointment.insert(QLatin1String(key), at.addDays(shift).toString(Qt::ISODate));
        }
        input.appointments.append(appointment);
    }
    input.allAppointments = input.appointments;
    return input;
}

// Baseline for the day grid, with the same count and window size as its two benchmarks.
void BM_AgendaDayPlainRectangles(benchmark::State& state)
{
    QImage surface(agendaBenchWindow, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        agendaBenchPaintRectangles(surface, agendaBenchDayAppointments);
}

// Layout of the whole day and paint of a window-sized view (the grid paints only the rows in sight).
void BM_AgendaDayGridLayoutAndPaint(benchmark::State& state)
{
    const AgendaBenchScope scope;
    const oravela::DayGridInput day = agendaBenchDay();
    oravela::AgendaDayGridView view(nullptr);
    view.resize(agendaBenchWindow);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QImage surface(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The day must be the Tuesday that agendaBenchDay moves its appointments to, two days
        // after the Sunday.
        view.setInput(day, { .day = agendaBenchSunday.addDays(2) });
        view.viewport()->render(&surface);
    }
}

// The same back-and-forth scrolling as in the week view, over the denser single day.
void BM_AgendaDayGridScrollStep(benchmark::State& state)
{
    const AgendaBenchScope scope;
    oravela::AgendaDayGridView view(nullptr);
    view.resize(agendaBenchWindow);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.setInput(agendaBenchDay(), { .day = agendaBenchSunday.addDays(2) });
    QImage surface(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    int step = 48;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        view.viewport()->render(&surface);
    }
}

} // namespace

BENCHMARK(BM_AgendaPlainRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaWeekLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaWeekScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaMonthLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaDayPlainRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaDayGridLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaDayGridScrollStep)->Unit(benchmark::kMillisecond);
