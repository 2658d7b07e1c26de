/*
 * Prepares budgets read from the service for display: the filtered list, session progress, open
 * amount, and the rows of the payment schedule and of an item's sessions. Each function works only
 * from the maps it is given and keeps no state, so the caller passes in `today` where a due date
 * has to be judged. The schedule takes one of two paths, real receivables or a forecast computed
 * from the budget's final value, and both yield the same row type so a view can draw them alike.
 */
#include "features/budgets/models/budget_views.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"
#include "features/budgets/models/budget_money.h"
#include "features/budgets/models/budget_record.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

QString searchText(const QJsonObject& budget)
{
    QStringList labels;
    for (const QJsonValue& item : readArray(budget, u"items"))
        labels.append(readText(item.toObject(), u"label"));
    // The line breaks keep a typed search from matching across the end of one field and the start
    // of the next. Lower case here pairs with the lowered query in filterBudgets.
    return (readText(budget, u"budget_name") + u'\n' + budgetPaymentLabel(budget.value(u"payment_type")) + u'\n'
        + labels.join(u' '))
        .toLower();
}

qint64 createdKey(const QJsonObject& budget)
{
    const std::optional<QDateTime> created = parseServiceInstant(budget.value(u"created_at"));
    // The smallest possible key puts a budget without a readable instant at the end of the
    // descending sort.
    return created ? created->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

QString budgetDayText(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

BudgetRow receivableRow(const QJsonObject& receivable, bool hidden, std::optional<QDate> today)
{
    BudgetRow row;
    const QJsonValue number = receivable.value(u"installment_number");
    // Tests the type first, so a receivable without a number shows "-" and not a made-up 0.
    row.label = QStringLiteral("Parcela ")
        + (number.isDouble() ? QString::number(readInt(receivable, u"installment_number")) : QStringLiteral("-"));
    row.amount = moneyFromCents(readInt(receivable, u"amount_cents"), {}, hidden);
    row.date = budgetDayText(parseServiceDate(receivable.value(u"due_date")));
    const QString status = readText(receivable, u"status");
    // Paid, in review and partial are decided before the due date is looked at, so a partly paid
    // receivable keeps its "Parcial" badge even after its due day.
    if (status == u"paid") {
        row.badge = QStringLiteral("Paga");
        row.tone = BadgeTone::success;
    } else if (status == u"in_review") {
        row.badge = QStringLiteral("Em análise");
        row.tone = BadgeTone::sage;
    } else if (status == u"partial") {
        row.badge = QStringLiteral("Parcial · pago ") + moneyFromCents(readInt(receivable, u"paid_cents"), {}, hidden);
        // isEntryOverdue gets a small entry built here with a fixed "pending" status, so the
        // receivable's due date is judged without its own status playing a part. Without `today`
        // the row falls through to "Pendente".
        row.tone = BadgeTone::info;
    } else if (today
        && isEntryOverdue(
            QJsonObject { { "status", QStringLiteral("pending") }, { "due_date", receivable.value(u"due_date") } },
            *today)) {
        row.badge = QStringLiteral("Vencida");
        row.tone = BadgeTone::danger;
    } else {
        row.badge = QStringLiteral("Pendente");
        row.tone = BadgeTone::gold;
    }
    return row;
}

QList<BudgetRow> forecastRows(const QJsonObject& budget, bool hidden)
{
    const qint64 count = readInt(budget, u"installments_count", 1);
    // The count is clamped while still 64 bits wide, so a huge stored number cannot wrap when it
    // is narrowed to int. installmentParts may return fewer parts than asked, which is why the
    // loop follows its size.
    const QList<qint64> parts = installmentParts(
        readInt(budget, u"final_value_cents"), int(std::clamp<qint64>(count, 1, maxBudgetInstallments)));
    const std::optional<QDate> first = parseServiceDate(budget.value(u"first_due_date"));
    QList<BudgetRow> rows;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        // Each date is counted from the first one and not from the row before, so a day cut short
        // by one month does not shift the later ones. Without a first due date the rows show a
        // dash.
        const std::optional<QDate> due = first ? std::optional(addMonthsClamped(*first, int(index))) : std::nullopt;
        rows.append({ QStringLiteral("Parcela %1").arg(index + 1), moneyFromCents(parts.at(index), {}, hidden),
            budgetDayText(due), QStringLiteral("Prevista"), BadgeTone::gold });
    }
    return rows;
}

} // namespace

JsonList filterBudgets(const JsonList& budgets, const QString& search, const std::optional<QString>& status)
{
    const QString query = search.trimmed().toLower();
    JsonList kept;
    for (const QJsonObject& budget : budgets) {
        if (status && budgetStatus(budget) != *status)
            continue;
        if (!query.isEmpty() && !searchText(budget).contains(query))
            continue;
        kept.append(budget);
    }
    // Stable, so budgets with the same creation instant, or none that reads, keep the order they
    // came in.
    std::ranges::stable_sort(
        kept, [](const QJsonObject& a, const QJsonObject& b) { return createdKey(a) > createdKey(b); });
    return kept;
}

SessionProgress budgetSessionProgress(const QJsonObject& budget)
{
    const QJsonValue plan = budget.value(u"treatment_plan");
    // A plan decides alone once it is present, even when its counts are 0; items are summed only
    // without one.
    if (plan.isObject())
        return { readInt(plan.toObject(), u"completed_sessions"), readInt(plan.toObject(), u"total_sessions") };
    SessionProgress progress;
    for (const QJsonValue& value : readArray(budget, u"items")) {
        progress.total += readInt(value.toObject(), u"quantity");
        progress.done += readInt(value.toObject(), u"sessions_completed");
    }
    return progress;
}

qint64 wholePercent(qint64 part, qint64 total)
{
    if (total <= 0)
        return 0;
    // 1 of 8 is 12.5 and gives 13. The result is not capped: 3 of 2 gives 150.
    return roundedCents(double(part) * 100.0 / double(total)).value_or(0);
}

qint64 budgetOpenCents(const QJsonObject& budget)
{
    // 30000 due with 35000 paid gives 0, not -5000.
    return qMax<qint64>(
        0, subtractCentsHeld(readInt(budget, u"receivable_total_cents"), readInt(budget, u"receivable_paid_cents")));
}

QList<BudgetRow> budgetScheduleRows(const QJsonObject& budget, std::optional<QDate> today)
{
    const bool hidden = pricesHidden(budget);
    const QJsonArray receivables = readArray(budget, u"receivables");
    // A single receivable is enough to drop the forecast; the two are never mixed in one schedule.
    if (receivables.isEmpty())
        return forecastRows(budget, hidden);
    QList<BudgetRow> rows;
    for (const QJsonValue& receivable : receivables)
        rows.append(receivableRow(receivable.toObject(), hidden, today));
    return rows;
}

QList<BudgetRow> itemSessionRows(const QJsonObject& item)
{
    // Kept at 0 or more because it is the upper bound of the clamp below, whose bounds must be in
    // order.
    const qint64 quantity = qMax<qint64>(0, readInt(item, u"quantity"));
    const QJsonArray appointments = readArray(item, u"appointments");
    qint64 completed = 0;
    for (const QJsonValue& appointment : appointments)
        completed += readText(appointment.toObject(), u"status") == u"completed" ? 1 : 0;
    // Sessions counted on the item that no completed appointment accounts for: with a quantity of
    // 5, 3 sessions completed and 1 completed appointment, 2 rows are added. More completed
    // appointments than the count gives 0.
    const qint64 extra = std::clamp<qint64>(readInt(item, u"sessions_completed") - completed, 0, quantity);
    QList<BudgetRow> rows;
    for (qint64 index = 0; index < extra; ++index)
        rows.append({ {}, {}, QStringLiteral("—"), QStringLiteral("Realizada"), BadgeTone::success });
    for (const QJsonValue& value : appointments) {
        const QJsonObject appointment = value.toObject();
        const std::optional<QDateTime> starts = serviceClinicTime(appointment.value(u"starts_at"));
        const QString status = readText(appointment, u"status");
        // "Agendada" is the starting point, and a status not tested below keeps it.
        BudgetRow row { {}, {}, starts ? starts->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"),
            QStringLiteral("Agendada"), BadgeTone::info };
        if (status == u"completed")
            row = { {}, {}, row.date, QStringLiteral("Realizada"), BadgeTone::success };
        else if (status == u"cancelled")
            row = { {}, {}, row.date, QStringLiteral("Cancelada"), BadgeTone::danger };
        else if (status == u"no_show")
            row = { {}, {}, row.date, QStringLiteral("Não compareceu"), BadgeTone::danger };
        rows.append(row);
    }
    // Fills up to the quantity: 2 extra rows and 1 appointment out of 5 leave 2 blank ones.
    // Appointments beyond the quantity are all kept and nothing is added.
    while (rows.size() < quantity)
        rows.append({ {}, {}, QStringLiteral("—"), {}, BadgeTone::neutral });
    // Numbered last, so the count runs on across the three groups of rows.
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows[index].label = QString::number(index + 1);
    return rows;
}

std::optional<QJsonObject> nextOpenBudgetEntry(const JsonList& entries, const QString& budgetId)
{
    std::optional<QJsonObject> next;
    for (const QJsonObject& entry : entries) {
        const QString status = readText(entry, u"status");
        // Ids are compared as text, so an id sent as a number matches `budgetId` too.
        if (jsonIdAsString(entry.value(u"budget_id")) != budgetId || status == u"paid" || status == u"in_review"
            || status == u"cancelled")
            continue;
        // The strict comparison keeps the earlier entry when two share an instalment number.
        if (!next || readInt(entry, u"installment_number") < readInt(*next, u"installment_number"))
            next = entry;
    }
    return next;
}

} // namespace oravela
