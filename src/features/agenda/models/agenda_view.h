#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// The calendar the page shows; the names are what the service, the route and the preference hold.
enum class AgendaView { day, week, month };

QString agendaViewName(AgendaView view);
std::optional<AgendaView> agendaViewFromName(const QString& name);

// Where the page stands: the reference date and view, and the day kept while the month view is open.
struct AgendaPosition
{
    QDate date {};
    AgendaView view = AgendaView::day;
    std::optional<QDate> dateBeforeMonth {};
};

// Entering the month goes to its first day; leaving it returns to the day kept when still in that month,
// else to today when today is in it, else stays on the first.
AgendaPosition switchAgendaView(const AgendaPosition& position, AgendaView next, const QDate& today);
// One step back or forward: whole calendar days, weeks or months (to the month's first day).
QDate stepAgendaDate(const QDate& date, AgendaView view, int step);
// The Sunday that starts the agenda's week of `date`.
QDate agendaWeekStart(const QDate& date);
// The days the view shows, end excluded.
std::pair<QDate, QDate> agendaVisibleRange(const QDate& date, AgendaView view);
bool agendaViewIncludes(const QDate& date, AgendaView view, const QDate& today);
// The toolbar's title of the shown period, in Brazilian Portuguese.
// How much room the day title has: the full date, or the weekday with the numeric date (with or without
// the year).
enum class AgendaDateTitleForm { full, brief, briefest };

QString agendaDateTitle(const QDate& date, AgendaView view, AgendaDateTitleForm form = AgendaDateTitleForm::full);

} // namespace oravela
