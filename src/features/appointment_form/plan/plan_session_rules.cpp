/*
 * Turns the raw JSON of plans and plan items into dates, statuses, badges and messages in
 * Portuguese, without keeping state or changing the records. Dates go through planClinicTime
 * first, so that the rules compare clinic wall-clock values with the appointment day. On top of
 * that, itemReadiness decides whether the sold frequency allows the day, and the status and
 * early-warning texts combine it with the protocol's expected date. The remaining functions work
 * on session counts alone.
 */
#include "features/appointment_form/plan/plan_session_rules.h"

#include "core/json/json_read.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

// Rebuilds the value from its date and time fields and drops its time zone, so that it can be
// compared with the midnights built from a bare QDate in the rules below.
QDateTime planRulesWallClock(const QDateTime& value) { return QDateTime(value.date(), value.time()); }

// Numbers the week across the whole protocol, counting four weeks to a month: month 2, week 3
// gives (2 - 1) * 4 + 3 = 7. Missing fields count as 1.
int planRulesProtocolWeek(const QJsonObject& protocol)
{
    return static_cast<int>((readInt(protocol, u"month", 1) - 1) * 4 + readInt(protocol, u"week", 1));
}

} // namespace

std::optional<QDateTime> planClinicTime(const ClinicClock& clock, const QJsonValue& value)
{
    if (const std::optional<QDateTime> instant = parseServiceInstant(value))
        return planRulesWallClock(clock.at(*instant));
    // A date alone names that day, whatever the clocks.
    if (const std::optional<QDate> day = parseServiceDate(value))
        return QDateTime(*day, QTime(0, 0));
    // Neither an instant nor a date could be read; planDayText turns this into an empty string,
    // which callers take as "no date to show".
    return std::nullopt;
}

std::optional<QDate> planClinicDay(const ClinicClock& clock, const QJsonValue& value)
{
    const std::optional<QDateTime> time = planClinicTime(clock, value);
    return time ? std::optional(time->date()) : std::nullopt;
}

QString planDayText(const ClinicClock& clock, const QJsonValue& value, const QString& pattern)
{
    const std::optional<QDateTime> time = planClinicTime(clock, value);
    return time ? time->toString(pattern) : QString();
}

// Calendar periods are fixed day counts here, so "monthly" means 30 days whatever the month. An
// unknown or empty code has no interval.
std::optional<int> frequencyIntervalDays(const QString& frequency)
{
    static const QList<std::pair<QString, int>> intervals { { QStringLiteral("weekly"), 7 },
        { QStringLiteral("biweekly"), 14 }, { QStringLiteral("triweekly"), 21 }, { QStringLiteral("monthly"), 30 },
        { QStringLiteral("bimonthly"), 60 }, { QStringLiteral("quarterly"), 90 }, { QStringLiteral("semiannual"), 180 },
        { QStringLiteral("annual"), 365 } };
    for (const auto& [code, days] : intervals) {
        if (code == frequency)
            return days;
    }
    return std::nullopt;
}

// Answers nullopt when the item has no recurring frequency, which differs from "ready":
// planSessionStatus uses that to leave such items out of its overdue check. A missing or
// unreadable available_at counts as ready.
std::optional<ItemReadiness> itemReadiness(const QJsonObject& item, const PlanDayContext& day)
{
    const QString frequency = readText(item, u"frequency");
    if (frequency.isEmpty() || frequency == u"single")
        return std::nullopt;
    if (const std::optional<QDate> available = planClinicDay(day.clock, item.value("available_at"))) {
        // Available on the 20th with the appointment on the 15th gives 5 days and not ready; the
        // same day gives 0 and is ready. An invalid appointment day also yields 0.
        const qint64 days = day.appointmentDay.daysTo(*available);
        if (days > 0)
            return ItemReadiness { static_cast<int>(days), false };
    }
    return ItemReadiness {};
}

// Tells whether a session already booked takes the place of one on the selected day, in either
// direction. For a weekly item, a booking 6 days away covers the day, and one 7 days away does
// not. Without a known interval, an existing booking covers every date.
bool bookedCoversSelectedDate(const QJsonObject& item, const QDate& bookedDay, const QDate& appointmentDay)
{
    const std::optional<int> interval = frequencyIntervalDays(readText(item, u"frequency"));
    if (!interval)
        return true;
    return std::abs(bookedDay.daysTo(appointmentDay)) < *interval;
}

// The first rule that applies wins, so the order is part of the result: linked, already scheduled,
// late by protocol, held back by the frequency, planned for later, overdue without a protocol, and
// otherwise available.
SessionStatus planSessionStatus(const QJsonObject& record, const PlanDayContext& day, bool linked, bool scheduled)
{
    if (linked)
        return { BadgeTone::success, QStringLiteral("check_circle"), std::nullopt };
    if (scheduled)
        return { BadgeTone::neutral, QStringLiteral("event_busy"), std::nullopt };
    const bool hasProtocol = record.value("protocol_next").isObject();
    const QJsonObject protocol = readMap(record, u"protocol_next");
    const std::optional<QDateTime> expected = planClinicTime(day.clock, protocol.value("expected_at"));
    const QString protocolStatus = readText(protocol, u"status");
    if (protocolStatus == u"late") {
        // The date is added only when expected_at could be read.
        return { BadgeTone::danger, QStringLiteral("event_busy"),
            expected ? QStringLiteral("Atrasado desde ") + expected->toString(u"dd/MM") : QStringLiteral("Atrasado") };
    }
    const std::optional<ItemReadiness> readiness = itemReadiness(record, day);
    const QString available = planDayText(day.clock, record.value("available_at"), QStringLiteral("dd/MM"));
    if (readiness && !readiness->ready)
        return { BadgeTone::gold, QStringLiteral("schedule"), QStringLiteral("Disponível a partir de ") + available };
    if (protocolStatus == u"planned" && expected && *expected > QDateTime(day.appointmentDay, QTime(0, 0))) {
        return { BadgeTone::info, QStringLiteral("calendar_month"),
            QStringLiteral("Disponível a partir de %1 · semana %2")
                .arg(expected->toString(u"dd/MM"))
                .arg(planRulesProtocolWeek(protocol)) };
    }
    const std::optional<QDate> availableDay = planClinicDay(day.clock, record.value("available_at"));
    // Overdue is measured against the clinic's today, not the appointment day, and only for
    // recurring items without a protocol, since with one its own status decides lateness.
    if (!hasProtocol && readiness && availableDay && *availableDay < day.clock.today())
        return { BadgeTone::danger, QStringLiteral("event_busy"), QStringLiteral("Atrasado desde ") + available };
    return { BadgeTone::success, QStringLiteral("event_available"), QStringLiteral("Disponível") };
}

// The total has to exceed the threshold, so an item is not flagged from its very first session: 2
// left of 2 gets no badge, while 2 left of 5 gets "Poucas".
std::optional<PlanBadge> planRemainingBadge(qint64 remaining, qint64 total)
{
    if (remaining <= 1 && total > 1)
        return PlanBadge { QStringLiteral("Última!"), BadgeTone::danger };
    if (remaining <= 2 && total > 2)
        return PlanBadge { QStringLiteral("Poucas"), BadgeTone::gold };
    return std::nullopt;
}

ItemProgress planItemProgress(qint64 consumed, qint64 quantity)
{
    // Keeps the sessions left between 0 and the quantity, so 12 consumed of 10 leaves 0 rather
    // than -2. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    const qint64 left = std::clamp<qint64>(quantity - consumed, 0, std::max<qint64>(quantity, 0));
    ItemProgress progress;
    // Either the badge or the text is set, not both. 8 consumed of 10 leaves 2 and gives "Últimas
    // 2"; an unused single session has a quantity below 2 and gives the plain "resta 1 sessão".
    if (left >= 1 && left <= 3 && quantity >= 2) {
        progress.badge = left == 1 ? PlanBadge { QStringLiteral("Última sessão"), BadgeTone::danger }
                                   : PlanBadge { QStringLiteral("Últimas %1").arg(left), BadgeTone::gold };
    } else {
        progress.text = left == 1 ? QStringLiteral("resta 1 sessão") : QStringLiteral("restam %1 sessões").arg(left);
    }
    progress.fraction = planProgressFraction(consumed, quantity);
    progress.count = QStringLiteral("%1/%2").arg(consumed).arg(quantity);
    return progress;
}

QString planProgressText(qint64 done, qint64 total) { return QStringLiteral("%1 de %2 sessões").arg(done).arg(total); }

double planProgressFraction(qint64 done, qint64 total)
{
    // Avoids dividing by zero and shows an empty bar for a plan without sessions.
    if (total < 1)
        return 0;
    return std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0);
}

// The start date takes precedence; the approval date is used only while no readable start exists,
// which is why its text can say that no session was done.
std::optional<QString> planStartLabel(const QJsonObject& plan, const ClinicClock& clock)
{
    const QString started = planDayText(clock, plan.value("started_at"), QStringLiteral("dd/MM/yyyy"));
    if (!started.isEmpty())
        return QStringLiteral("Iniciado em ") + started;
    const QString approved = planDayText(clock, plan.value("approved_at"), QStringLiteral("dd/MM/yyyy"));
    if (!approved.isEmpty())
        return QStringLiteral("Aprovado em %1 · nenhuma sessão feita ainda").arg(approved);
    return std::nullopt;
}

std::optional<QString> planUnavailableMessage(const QJsonObject& match, const ClinicClock& clock)
{
    // Only an explicit false makes the plan unavailable: a missing field or a value that is not a
    // boolean produces no message.
    if (!match.contains("available") || match.value("available").toBool(true))
        return std::nullopt;
    QString text = QStringLiteral("Indisponível");
    const QString until = planDayText(clock, match.value("available_at"), QStringLiteral("dd/MM"));
    if (!until.isEmpty())
        text += QStringLiteral(" até ") + until;
    text += QStringLiteral(" pela frequência vendida");
    const QString last = planDayText(clock, match.value("last_session_at"), QStringLiteral("dd/MM"));
    if (!last.isEmpty())
        text += QStringLiteral(" (última sessão em %1)").arg(last);
    return text + QStringLiteral(". Dá para agendar assim mesmo.");
}

// Counts the sessions done and booked, plus this one if it is new. With 3 done and 1 booked, a new
// booking is 5; when this item's booking is being edited it is already among the booked ones, so
// the place is 4. The result is held between 1 and the total, and the total is at least 1.
SessionPosition markedSessionPosition(const QJsonObject& item, bool editingThisItem)
{
    const int total = static_cast<int>(std::max<qint64>(readInt(item, u"sessions_quantity", 1), 1));
    const qint64 n
        = readInt(item, u"consumed_sessions", 0) + readInt(item, u"booked_count", 0) + (editingThisItem ? 0 : 1);
    return { static_cast<int>(std::clamp<qint64>(n, 1, total)), total };
}

// Works from the sessions left after this one: 8 of 10 leaves 2, 9 of 10 leaves 1, and 10 of 10 is
// the last. Items with a single session get no badge.
std::optional<PlanBadge> lastSessionsBadge(const SessionPosition& position)
{
    const int after = position.total - position.n;
    if (position.total < 2 || after > 2)
        return std::nullopt;
    if (after <= 0)
        return PlanBadge { QStringLiteral("Última sessão"), BadgeTone::danger };
    if (after == 1)
        return PlanBadge { QStringLiteral("Falta 1 depois desta"), BadgeTone::gold };
    return PlanBadge { QStringLiteral("Faltam 2 depois desta"), BadgeTone::gold };
}

// The frequency is checked first, and the protocol's planned date only matters when the frequency
// raises no objection. The message is a warning and does not block the booking.
std::optional<QString> earlyScheduleMessage(const QJsonObject& item, const PlanDayContext& day)
{
    const std::optional<ItemReadiness> readiness = itemReadiness(item, day);
    if (!readiness || readiness->ready) {
        const QJsonObject protocol = readMap(item, u"protocol_next");
        const std::optional<QDateTime> expected = planClinicTime(day.clock, protocol.value("expected_at"));
        if (protocol.value("status").toString() == u"planned" && expected
            && *expected > QDateTime(day.appointmentDay, QTime(0, 0))) {
            return QStringLiteral("Antes do previsto: o cronograma do plano prevê esta sessão para %1. Dá para "
                                  "agendar assim mesmo.")
                .arg(expected->toString(u"dd/MM"));
        }
        return std::nullopt;
    }
    const QString available = planDayText(day.clock, item.value("available_at"), QStringLiteral("dd/MM"));
    const QString when = !available.isEmpty() ? available : QStringLiteral("daqui a %1 dias").arg(readiness->days);
    return QStringLiteral(
        "Antes do previsto: pela frequência, a próxima é a partir de %1. Dá para agendar assim mesmo.")
        .arg(when);
}

} // namespace oravela
