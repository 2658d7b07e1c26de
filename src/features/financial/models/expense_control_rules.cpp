/*
 * Words the subtitles of recurring expenses and instalment series from their JSON. Sums and plain
 * counts are both read through financialCents, but just the sums are formatted as money. The
 * functions keep no state and can be called in any order.
 */
#include "features/financial/models/expense_control_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/expense_payload.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

QString recurrenceFrequencyLabel(const QString& code)
{
    // A plain search through the same periods the entry form offers, so the labels here and there
    // agree.
    for (const auto& [key, label] : expenseRecurrencePeriods()) {
        if (key == code)
            return label;
    }
    return code;
}

bool isEndedRecurrence(const QJsonObject& recurrence) { return !readText(recurrence, u"ended_at").isEmpty(); }

QString recurrenceSubtitle(const QJsonObject& recurrence)
{
    QStringList parts { recurrenceFrequencyLabel(readText(recurrence, u"frequency")) + QStringLiteral(" · ")
        + formatFinancialCents(financialCents(recurrence, u"amount_cents")) };
    // The next due day is left out when it cannot be read, and also for an ended recurrence, even
    // if one is still stored.
    if (const std::optional<QDate> next = parseServiceDate(recurrence.value(u"next_due_date"));
        next && !isEndedRecurrence(recurrence))
        parts.append(QStringLiteral("próxima ") + financialDateText(*next));
    const qint64 paid = financialCents(recurrence, u"paid_count");
    // Just 1 is singular: "1 paga", but "0 pagas" and "2 pagas".
    parts.append(QStringLiteral("%1 paga%2").arg(paid).arg(paid == 1 ? QString() : QStringLiteral("s")));
    if (const qint64 open = financialCents(recurrence, u"open_count"); open > 0)
        parts.append(QStringLiteral("%1 em aberto (%2)")
                         .arg(open)
                         .arg(formatFinancialCents(financialCents(recurrence, u"open_cents"))));
    return parts.join(QStringLiteral(" · "));
}

QString installmentSeriesSubtitle(const QJsonObject& series)
{
    // A stored count wins, even over a list of another length. Without one the entries are
    // counted, and a missing list gives 0.
    const qint64 count
        = series.contains(u"count") ? financialCents(series, u"count") : series.value(u"entries").toArray().size();
    return QStringLiteral("%1/%2 pagas · total %3")
        .arg(financialCents(series, u"paid_count"))
        .arg(count)
        .arg(formatFinancialCents(financialCents(series, u"total_cents")));
}

qint64 installmentSeriesOpenCents(const QJsonObject& series) { return financialCents(series, u"open_cents"); }

} // namespace oravela
