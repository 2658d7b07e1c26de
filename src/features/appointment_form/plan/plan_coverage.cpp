/*
 * Turns the coverage answer into a PlanCoverage and answers questions about the plans in it.
 * readPlanCoverage keeps matches and plans as raw JSON lists, which the other functions read on
 * demand, so a field's default is applied where that field is read. None of the functions keeps
 * state. Pending items are reached through pendingItemsOf, which both the session count and the
 * item search rely on.
 */
#include "features/appointment_form/plan/plan_coverage.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

QString planCoverageKey(const QString& patientId, const std::optional<QString>& procedureId)
{
    // Without a procedure the key ends in a dash: patient 7 gives "7|-", and with procedure 3 it
    // gives "7|3".
    return patientId + u'|' + procedureId.value_or(QStringLiteral("-"));
}

PlanCoverage readPlanCoverage(const QJsonObject& body, const QString& patientId, const QString& key)
{
    PlanCoverage coverage { .patientId = patientId, .key = key };
    coverage.matches = readList(body, u"matches");
    coverage.plans = readList(body, u"plans");
    for (const QJsonValue& quote : readArray(body, u"quotes")) {
        const QJsonValue title = quote.toObject().value("title");
        // A missing or null title becomes "Plano", so each quote adds one entry and the hint's
        // singular or plural wording matches the number of quotes.
        coverage.quoteTitles.append(
            title.isUndefined() || title.isNull() ? QStringLiteral("Plano") : title.toVariant().toString());
    }
    return coverage;
}

std::optional<QString> quotePendingApprovalHint(const QStringList& titles)
{
    if (titles.isEmpty())
        return std::nullopt;
    const QString joined = titles.join(QStringLiteral(", "));
    const QString head = titles.size() == 1 ? QStringLiteral("O plano %1 ainda é orçamento").arg(joined)
                                            : QStringLiteral("Os planos %1 ainda são orçamentos").arg(joined);
    return head + QStringLiteral(". Aprove na ficha do paciente, aba Tratamento, para agendar as sessões.");
}

int unscheduledPlanSessions(const JsonList& plans)
{
    int sessions = 0;
    for (const QJsonObject& plan : plans) {
        // A negative "remaining" counts as 0 so that it cannot cancel other items: values of 3,
        // none and -1 add up to 3 + 1 + 0 = 4.
        for (const QJsonObject& item : pendingItemsOf(plan))
            sessions += static_cast<int>(std::max<qint64>(readInt(item, u"remaining", 1), 0));
    }
    return sessions;
}

QString pendingPlanHintText(int sessions)
{
    const QString head = sessions == 1 ? QStringLiteral("1 sessão do plano ainda sem horário.")
                                       : QStringLiteral("%1 sessões do plano ainda sem horário.").arg(sessions);
    return head + QStringLiteral(" Marque na aba Plano para não gerar outra cobrança.");
}

bool planHasOpenWeeks(const QJsonObject& plan)
{
    const JsonList weeks = readList(plan, u"schedule");
    // A plan with an empty or missing schedule has no open week.
    return std::ranges::any_of(weeks, [](const QJsonObject& week) {
        const QString status = week.value("status").toString();
        return status == u"planned" || status == u"late";
    });
}

int scheduleWeekMonth(const QJsonObject& week) { return static_cast<int>(readInt(week, u"month", 1)); }

QList<int> scheduleMonths(const JsonList& weeks)
{
    QList<int> months;
    for (const QJsonObject& week : weeks) {
        // Each month is kept once, so weeks in months 3, 1 and 3 give 1 and 3 after the sort.
        if (!months.contains(scheduleWeekMonth(week)))
            months.append(scheduleWeekMonth(week));
    }
    std::ranges::sort(months);
    return months;
}

JsonList pendingItemsOf(const QJsonObject& plan) { return readList(plan, u"pending_items"); }

std::optional<PlanItemRef> findPendingPlanItem(const JsonList& plans, const QString& itemId)
{
    for (const QJsonObject& plan : plans) {
        for (const QJsonObject& item : pendingItemsOf(plan)) {
            // An item without a readable id yields an empty optional, which never equals the text
            // searched for.
            if (jsonIdAsString(item.value("id")) == itemId)
                return PlanItemRef { plan, item };
        }
    }
    return std::nullopt;
}

} // namespace oravela
