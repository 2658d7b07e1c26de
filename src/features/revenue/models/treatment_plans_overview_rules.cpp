/*
 * Filters the loaded treatment plans and words what an overview shows of them: sellers to choose
 * from, sums, tile details and badges. The filters test one plan at a time and build a new list in
 * the same order, leaving the input untouched. Money texts take the plan's hidden-prices flag into
 * account, and counts that are absent or do not read are taken as zero. Nothing here keeps state
 * between calls apart from the fixed list of stages.
 */
#include "features/revenue/models/treatment_plans_overview_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"

namespace oravela {

namespace {

QString planOverviewCount(const QJsonObject& plan, QStringView key)
{
    return QString::number(jsonWholePart(plan.value(key)).value_or(0));
}

bool planOverviewHidden(const QJsonObject& plan) { return readBool(plan, u"prices_hidden"); }

} // namespace

// A period counts only with both ends valid; a single end neither filters nor makes the filters
// active.
bool PlanOverviewFilters::isActive() const { return !query.isEmpty() || status || stage || seller || periodBounded(); }

// The conditions are joined by "and": the first one that fails drops the plan, and an unset one is
// skipped.
bool PlanOverviewFilters::passes(const QJsonObject& plan) const
{
    if (status && readText(plan, u"status") != *status)
        return false;
    if (stage && readOptionalText(plan, u"commercial_stage") != stage)
        return false;
    if (seller && jsonIdAsString(plan.value(u"sold_by_user_id")) != seller)
        return false;
    if (periodBounded()) {
        // Compares clinic days with both ends included, so a period from the 10th to the 12th
        // keeps plans of either day. A plan whose creation day does not read is dropped while a
        // period is set.
        const std::optional<QDate> created = serviceClinicDay(plan.value(u"created_at"));
        if (!created || *created < period.start || *created > period.end)
            return false;
    }
    if (query.isEmpty())
        return true;
    // Name and title are searched as one lower-case text, so "ana bot" finds the plan "Botox" of
    // patient "Ana". The query is used as typed, spaces included.
    const QString haystack = (readText(plan, u"patient_name") + u' ' + readText(plan, u"title")).toLower();
    return haystack.contains(query.toLower());
}

JsonList PlanOverviewFilters::apply(const JsonList& plans) const
{
    JsonList kept;
    for (const QJsonObject& plan : plans) {
        if (passes(plan))
            kept.append(plan);
    }
    return kept;
}

const QList<std::pair<QString, QString>>& planCommercialStages()
{
    static const QList<std::pair<QString, QString>> stages {
        { QStringLiteral("preparado"), QStringLiteral("Preparado") },
        { QStringLiteral("orcado"), QStringLiteral("Orçado") },
        { QStringLiteral("negociado"), QStringLiteral("Negociado") },
    };
    return stages;
}

QString planStageOf(const QJsonObject& plan)
{
    return readOptionalText(plan, u"commercial_stage").value_or(QStringLiteral("preparado"));
}

QList<std::pair<QString, QString>> planSellers(const JsonList& plans)
{
    QList<std::pair<QString, QString>> sellers;
    for (const QJsonObject& plan : plans) {
        const std::optional<QString> id = jsonIdAsString(plan.value(u"sold_by_user_id"));
        // Plans without a seller add no entry, so the list can be empty.
        if (!id)
            continue;
        const QString name = readText(plan, u"sold_by_name", QStringLiteral("Profissional"));
        // Looks the id up among the pairs gathered so far. Updating the pair in place keeps its
        // position while the name changes.
        auto found = std::ranges::find(sellers, *id, &std::pair<QString, QString>::first);
        if (found == sellers.end())
            sellers.append({ *id, name });
        else
            found->second = name;
    }
    return sellers;
}

QString planOpenMoney(const QJsonObject& plan)
{
    return moneyFromCents(jsonWholePart(plan.value(u"open_cents")), formatCents(0), planOverviewHidden(plan));
}

QString planOpenSumMoney(const JsonList& filtered, const JsonList& loaded)
{
    qint64 sum = 0;
    for (const QJsonObject& plan : filtered)
        sum = addCentsHeld(sum, jsonWholePart(plan.value(u"open_cents")).value_or(0));
    // The loaded list decides on hiding, not the filtered one: filtering the hidden plan away does
    // not bring the sum back into view.
    return moneyFromCents(sum, formatCents(0), std::ranges::any_of(loaded, planOverviewHidden));
}

// Adds up numbers of overdue instalments, not money, although it uses the same adding helper as
// the cents.
qint64 planOverdueSum(const JsonList& plans)
{
    qint64 sum = 0;
    for (const QJsonObject& plan : plans)
        sum = addCentsHeld(sum, jsonWholePart(plan.value(u"installments_overdue")).value_or(0));
    return sum;
}

QString planTileDetails(const QJsonObject& plan, bool budgets)
{
    QStringList parts;
    // A total below 1 gets words of its own in place of "0/0 parcelas".
    if (jsonWholePart(plan.value(u"installments_total")).value_or(0) < 1)
        parts.append(QStringLiteral("sem parcelas lançadas"));
    else
        parts.append(planOverviewCount(plan, u"installments_paid") + u'/'
            + planOverviewCount(plan, u"installments_total") + QStringLiteral(" parcelas"));
    const QJsonValue open = plan.value(u"open_cents");
    // A plan without an open amount leaves this part out, unless its prices are hidden: then the
    // part stays and shows the masked text.
    if ((!open.isUndefined() && !open.isNull()) || planOverviewHidden(plan))
        parts.append((budgets ? QStringLiteral("orçado ") : QStringLiteral("falta ")) + planOpenMoney(plan));
    if (const std::optional<QDate> due = parseServiceDate(plan.value(u"next_due_date")))
        parts.append(QStringLiteral("vence ") + due->toString(QStringLiteral("dd/MM/yyyy")));
    // Added for every plan, so the line is never empty; without any counts it reads "0/0 sessões".
    parts.append(planOverviewCount(plan, u"sessions_executed") + u'/' + planOverviewCount(plan, u"sessions_total")
        + QStringLiteral(" sessões"));
    return parts.join(QStringLiteral(" · "));
}

PlanOverviewBadge planPercentBadge(const QString& label, const QJsonValue& percent)
{
    // A missing percentage reads as 0%. Values over 100 are shown as they are, with the success
    // tone.
    const qint64 value = jsonWholePart(percent).value_or(0);
    return { label + u' ' + QString::number(value) + u'%', value >= 100 ? BadgeTone::success : BadgeTone::neutral };
}

PlanOverviewBadge planInstallmentBadge(const QJsonObject& installment, QDate today)
{
    const QString status = readText(installment, u"status");
    // The order of the checks decides: a cancelled instalment stays "Cancelada" even with a
    // payment day, and one in review is never shown as overdue.
    if (status == u"cancelled")
        return { QStringLiteral("Cancelada"), BadgeTone::neutral };
    if (status == u"in_review")
        return { QStringLiteral("Em análise"), BadgeTone::sage };
    const QJsonValue paidAt = installment.value(u"paid_at");
    if (!paidAt.isUndefined() && !paidAt.isNull())
        return { QStringLiteral("Paga"), BadgeTone::success };
    const std::optional<QDate> due = serviceClinicDay(installment.value(u"due_date"));
    // Strictly before today, so an instalment due today is still "A pagar", as is one without a
    // readable due day.
    if (due && *due < today)
        return { QStringLiteral("Vencida"), BadgeTone::danger };
    return { QStringLiteral("A pagar"), BadgeTone::gold };
}

} // namespace oravela
