/*
 * Turns a plan week's JSON and its slot-check result into the dates, texts and badges that are
 * displayed for it. The functions keep no state between calls, so each result depends on the
 * arguments alone. Two of them are linked by wording: schedulePlanIssues writes the issue lines,
 * and schedulePlanWeekBadge later reads their prefix to choose its label.
 */
#include "features/appointment_form/plan/schedule_plan_rules.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

QDate schedulePlanWeekdayDate(const QDate& proposed, std::optional<int> weekday)
{
    if (!weekday)
        return proposed;
    // Moves forward by 0 to 6 days, never back. From a Wednesday (3) to Monday (1): (1 - 3 + 7) %
    // 7 = 5 days. Adding 7 keeps the dividend positive, since % in C++ keeps the sign.
    return proposed.addDays((*weekday - proposed.dayOfWeek() + 7) % 7);
}

QString schedulePlanDateText(const QDate& day)
{
    static const QStringList shortDays { QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
        QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb"), QStringLiteral("dom") };
    return shortDays.value(day.dayOfWeek() - 1) + QStringLiteral(", ") + day.toString(u"dd/MM/yyyy");
}

int schedulePlanVisitMinutes(const QJsonObject& visit) { return static_cast<int>(readInt(visit, u"minutes", 30)); }

QString schedulePlanVisitSessions(const QJsonObject& visit)
{
    QStringList sessions;
    for (const QJsonObject& block : readList(visit, u"blocks")) {
        QStringList parts { readText(block, u"label") };
        parts.append(readTexts(block, u"stock_labels"));
        sessions.append(parts.join(QStringLiteral(" + ")));
    }
    return sessions.join(QStringLiteral(" + "));
}

SchedulePlanWeekBadge schedulePlanWeekBadge(bool created, SchedulePlanCheck check, const QStringList& issues)
{
    // A created week shows as booked whatever its last check said.
    if (created)
        return { QStringLiteral("Agendado"), BadgeTone::success };
    switch (check) {
    case SchedulePlanCheck::notChecked:
        return { QStringLiteral("Não conferido"), BadgeTone::neutral };
    case SchedulePlanCheck::checking:
        return { QStringLiteral("Conferindo..."), BadgeTone::neutral };
    case SchedulePlanCheck::failed:
        return { QStringLiteral("Não conferido"), BadgeTone::danger };
    case SchedulePlanCheck::free:
        return { QStringLiteral("Livre"), BadgeTone::info };
    case SchedulePlanCheck::issues:
        break;
    }
    // Matches the prefix written by schedulePlanIssues, so both must change together. Warnings
    // alone, or an empty list, give "Atenção".
    const bool busy = std::ranges::any_of(issues, [](const QString& issue) { return issue.startsWith(u"Ocupado"); });
    return { busy ? QStringLiteral("Ocupado") : QStringLiteral("Atenção"), BadgeTone::danger };
}

QStringList schedulePlanIssues(const AvailabilityVerdict& verdict)
{
    QStringList issues;
    for (const QJsonObject& conflict : verdict.conflicts) {
        QString who = readText(readMap(conflict, u"patient"), u"full_name");
        if (who.isEmpty())
            who = readText(conflict, u"service", QStringLiteral("outro agendamento"));
        issues.append(QStringLiteral("Ocupado: ") + who);
    }
    return issues + verdict.warnings;
}

std::optional<QJsonObject> schedulePlanMemberForUser(
    const JsonList& professionals, const std::optional<QJsonObject>& user)
{
    const QString userId = user ? jsonIdAsString(user->value("id")).value_or(QString()) : QString();
    if (userId.isEmpty())
        return std::nullopt;
    for (const QJsonObject& member : professionals) {
        // The first entry with the user's id settles the result. A missing has_agenda counts as
        // true, a missing has_work_schedule as false.
        if (jsonIdAsString(member.value("id")) == userId)
            return member.value("has_agenda").toBool(true) && member.value("has_work_schedule").toBool(false)
                ? std::optional(member)
                : std::nullopt;
    }
    return std::nullopt;
}

} // namespace oravela
