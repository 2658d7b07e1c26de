/*
 * Date arithmetic and wording for the agenda's day, week and month views. The functions hold no
 * state: a position comes in and a changed copy goes out, and today is passed in rather than read
 * from a clock. Weeks start on the Sunday that agendaWeekStart finds, and month steps are counted
 * from the first. Switches leave the day case to the return after them, so each path returns a
 * value.
 */
#include "features/agenda/models/agenda_view.h"

#include "features/agenda/models/br_holidays.h"

#include <QLocale>

namespace oravela {

QString agendaViewName(AgendaView view)
{
    switch (view) {
    case AgendaView::week:
        return QStringLiteral("week");
    case AgendaView::month:
        return QStringLiteral("month");
    case AgendaView::day:
        break;
    }
    return QStringLiteral("day");
}

std::optional<AgendaView> agendaViewFromName(const QString& name)
{
    // Searching through agendaViewName keeps both directions in step; the match is exact, so
    // "Week" gives none.
    for (const AgendaView view : { AgendaView::day, AgendaView::week, AgendaView::month }) {
        if (agendaViewName(view) == name)
            return view;
    }
    return std::nullopt;
}

AgendaPosition switchAgendaView(const AgendaPosition& position, AgendaView next, const QDate& today)
{
    AgendaPosition moved = position;
    // Switching from month to month touches neither the date nor the kept day, which would
    // otherwise be overwritten by the first of the month.
    if (next == AgendaView::month && position.view != AgendaView::month) {
        moved.dateBeforeMonth = position.date;
        moved.date = QDate(position.date.year(), position.date.month(), 1);
    } else if (position.view == AgendaView::month && next != AgendaView::month) {
        // The month on show may have changed since it was opened, so the kept day counts only if
        // it is still in it: 17 March is not restored when leaving from April.
        const auto sameMonth = [&position](const QDate& day) {
            return day.year() == position.date.year() && day.month() == position.date.month();
        };
        if (position.dateBeforeMonth && sameMonth(*position.dateBeforeMonth))
            moved.date = *position.dateBeforeMonth;
        else if (sameMonth(today))
            moved.date = today;
        moved.dateBeforeMonth.reset();
    }
    moved.view = next;
    return moved;
}

QDate stepAgendaDate(const QDate& date, AgendaView view, int step)
{
    switch (view) {
    case AgendaView::month: {
        const QDate first(date.year(), date.month(), 1);
        // Starting from the first avoids short months: 31 January plus one gives 1 February, with
        // no clamping to the 28th.
        return first.addMonths(step);
    }
    case AgendaView::week:
        return date.addDays(7 * step);
    case AgendaView::day:
        break;
    }
    return date.addDays(step);
}

QDate agendaWeekStart(const QDate& date) { return date.addDays(-(date.dayOfWeek() % 7)); }

std::pair<QDate, QDate> agendaVisibleRange(const QDate& date, AgendaView view)
{
    switch (view) {
    case AgendaView::week:
        return { agendaWeekStart(date), date.addDays(8) };
    case AgendaView::month: {
        const QDate first(date.year(), date.month(), 1);
        return { first, first.addMonths(1) };
    }
    case AgendaView::day:
        break;
    }
    return { date, date.addDays(1) };
}

bool agendaViewIncludes(const QDate& date, AgendaView view, const QDate& today)
{
    switch (view) {
    case AgendaView::week:
        return agendaWeekStart(date) == agendaWeekStart(today);
    case AgendaView::month:
        return date.year() == today.year() && date.month() == today.month();
    case AgendaView::day:
        break;
    }
    return date == today;
}

QString agendaDateTitle(const QDate& date, AgendaView view, AgendaDateTitleForm form)
{
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    switch (view) {
    case AgendaView::month:
        return locale.toString(date, QStringLiteral("MMMM 'de' yyyy"));
    case AgendaView::week: {
        const QDate sunday = agendaWeekStart(date);
        // The year is written once, from the Saturday, so a week across New Year carries the new
        // year.
        return locale.toString(sunday, QStringLiteral("d MMM")) + QStringLiteral(" – ")
            + locale.toString(sunday.addDays(6), QStringLiteral("d MMM yyyy"));
    }
    case AgendaView::day:
        break;
    }
    // The quotes keep the letter d of "de" from being read as a day field.
    const QString pattern = form == AgendaDateTitleForm::brief ? QStringLiteral("ddd, dd/MM/yy")
        : form == AgendaDateTitleForm::briefest                ? QStringLiteral("ddd, dd/MM")
                                                               : QStringLiteral("dddd, d 'de' MMMM 'de' yyyy");
    QString title = locale.toString(date, pattern);
    if (const auto holiday = brHolidayName(date))
        title += QStringLiteral(" • ") + *holiday;
    return title;
}

} // namespace oravela
