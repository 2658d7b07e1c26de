/*
 * Reads the open instalments out of a series, works out how much of them can be split again, and
 * builds, checks and serialises the new rows. The pending total from resplittableCents is the
 * figure that the rows, whether current or even, must add up to in resplitProblem before
 * resplitBody turns them into JSON.
 */
#include "features/payments/models/resplit_plan.h"

#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"

#include <QJsonArray>

namespace oravela {

JsonList openSeriesEntries(const QJsonObject& series)
{
    JsonList open;
    for (const QJsonValue& value : readArray(series, u"entries")) {
        const QString status = financialEntryStatus(value.toObject());
        if (status == u"pending" || status == u"partial")
            open.append(value.toObject());
    }
    return open;
}

qint64 resplittableCents(const JsonList& openEntries)
{
    qint64 total = 0;
    for (const QJsonObject& entry : openEntries) {
        // A partial entry is open but adds nothing here: pending 5000 and partial 3000 give 5000.
        if (financialEntryStatus(entry) == u"pending")
            total = addCentsHeld(total, financialCents(entry, u"amount_cents"));
    }
    return total;
}

QList<ResplitRow> currentResplitRows(const JsonList& openEntries, QDate today)
{
    QList<ResplitRow> rows;
    for (const QJsonObject& entry : openEntries) {
        if (financialEntryStatus(entry) == u"pending")
            rows.append({ financialCents(entry, u"amount_cents"), financialDueDate(entry).value_or(today) });
    }
    return rows;
}

QList<ResplitRow> evenResplit(qint64 total, int count, QDate start)
{
    if (count <= 0 || total <= 0)
        return {};
    QList<ResplitRow> rows;
    const QList<qint64> parts = splitCents(total, count);
    // Months are counted from start, not from the previous row, so a clamped day does not carry
    // over: January 31 gives February 28, then March 31.
    for (int index = 0; index < parts.size(); ++index)
        rows.append({ parts.at(index), addMonthsClamped(start, index) });
    return rows;
}

// The first problem found wins, so the sum is compared only once each row holds at least one cent.
// Only that mismatch is a warning.
std::optional<std::pair<QString, bool>> resplitProblem(
    const QList<ResplitRow>& rows, qint64 total, const std::optional<QString>& firstPendingId)
{
    if (rows.isEmpty())
        return std::pair { QStringLiteral("Informe ao menos uma parcela."), false };
    qint64 sum = 0;
    for (const ResplitRow& row : rows) {
        if (row.cents < 1)
            return std::pair { QStringLiteral("Toda parcela precisa de um valor."), false };
        sum += row.cents;
    }
    if (sum != total)
        return std::pair { QStringLiteral("As parcelas somam %1 e o aberto reparcelável é %2.")
                               .arg(formatCents(sum), formatCents(total)),
            true };
    if (!firstPendingId)
        return std::pair { QStringLiteral("Nada para reparcelar: todas as parcelas têm pagamento registrado."), false };
    return std::nullopt;
}

QJsonArray resplitBody(const QList<ResplitRow>& rows)
{
    QJsonArray installments;
    for (const ResplitRow& row : rows)
        installments.append(
            QJsonObject { { "amount_cents", row.cents }, { "due_date", row.dueDate.toString(Qt::ISODate) } });
    return installments;
}

} // namespace oravela
