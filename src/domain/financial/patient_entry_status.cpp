/*
 * Reads an entry the way a patient's screens need it, with lateness folded into the status. The
 * effective status is worked out first, from the stored status and the due day, and that result is
 * what the label and tone functions expect. The arrears test goes back to the stored status
 * instead. Receivables and payment methods have their own, more lenient readings here.
 */
#include "domain/financial/patient_entry_status.h"

#include "core/json/json_read.h"
#include "domain/financial/financial_entry.h"

namespace oravela {

namespace {

// An entry without a status is open like a pending one, so it falls due like any other: the financial page
// shows the same entry as overdue.
bool isOpenStatus(const QString& status) { return status == u"pending" || status == u"partial"; }

bool isPastDue(const QJsonObject& entry, QDate today)
{
    const std::optional<QDate> due = financialDueDate(entry);
    // Strictly before `today`, so an entry falls late the day after it is due; a missing or
    // unreadable date is not late.
    return due && *due < today;
}

} // namespace

QString effectiveEntryStatus(const QJsonObject& entry, QDate today)
{
    const QString status = financialEntryStatus(entry);
    // Both stored spellings become "vencido", the only one the label and tone know. No due date is
    // consulted, so such an entry is late even when undated.
    if (status == u"overdue" || status == u"vencido")
        return QStringLiteral("vencido");
    // Lateness hides a part payment: a "partial" entry due yesterday becomes "vencido", while the
    // financial page's label for it remains "Pago parcialmente".
    if (isOpenStatus(status) && isPastDue(entry, today))
        return QStringLiteral("vencido");
    return status;
}

QString entryStatusLabel(const QString& status, bool undated)
{
    if (status == u"paid")
        return QStringLiteral("Pago");
    if (status == u"in_review")
        return QStringLiteral("Em análise");
    if (status == u"partial")
        return QStringLiteral("Parcial");
    if (status == u"vencido")
        return QStringLiteral("Vencido");
    if (status == u"cancelled")
        return QStringLiteral("Cancelado");
    // Reached by "pending" and by unknown statuses, a raw "overdue" among them, which is why the
    // effective status has to be passed in.
    return undated ? QStringLiteral("Pendente") : QStringLiteral("Em aberto");
}

// Its branches mirror those of the label, so a status added to one needs its place in the other.
BadgeTone entryStatusTone(const QString& status, bool undated)
{
    if (status == u"paid")
        return BadgeTone::success;
    if (status == u"in_review")
        return BadgeTone::sage;
    if (status == u"partial")
        return BadgeTone::info;
    if (status == u"vencido")
        return BadgeTone::danger;
    if (status == u"cancelled")
        return BadgeTone::neutral;
    return undated ? BadgeTone::gold : BadgeTone::info;
}

bool isPatientIncomeEntry(const QJsonObject& entry)
{
    const std::optional<QString> type = readOptionalText(readMap(entry, u"category"), u"type");
    // The default is the reverse of `isIncomeEntry`: an entry without a category is a receivable
    // here and a payable there.
    return !type || type->isEmpty() || *type == u"income";
}

bool isOverdueInstallment(const QJsonObject& entry, QDate today)
{
    // A link to either a budget or a treatment plan is enough to make the entry an instalment.
    const bool installment = jsonIdAsString(entry.value(u"budget_id")).has_value()
        || jsonIdAsString(entry.value(u"treatment_plan_id")).has_value();
    // The stored status is used because the effective one would already read "vencido" for a late
    // entry and fail the open test.
    return isPatientIncomeEntry(entry) && isOpenStatus(financialEntryStatus(entry)) && installment
        && isPastDue(entry, today);
}

QString entryPaymentMethodLabel(const QJsonValue& method, const QString& empty)
{
    const QString key = method.isString() ? method.toString() : QString();
    if (key.isEmpty())
        return empty;
    // Each row lists the keys that share a label, so "credit_card" and "cartao_credito" read
    // alike. The match is exact, case included.
    static const QList<std::pair<QStringList, QString>> labels {
        { { QStringLiteral("dinheiro") }, QStringLiteral("Dinheiro") },
        { { QStringLiteral("pix") }, QStringLiteral("PIX") },
        { { QStringLiteral("credit_card"), QStringLiteral("cartao_credito") }, QStringLiteral("Cartão de crédito") },
        { { QStringLiteral("debit_card"), QStringLiteral("cartao_debito") }, QStringLiteral("Cartão de débito") },
        { { QStringLiteral("boleto") }, QStringLiteral("Boleto") },
        { { QStringLiteral("bank_transfer"), QStringLiteral("transferencia") }, QStringLiteral("Transferência") },
        { { QStringLiteral("cheque") }, QStringLiteral("Cheque") },
    };
    for (const auto& [keys, label] : labels) {
        if (keys.contains(key))
            return label;
    }
    // An unknown key is shown as it came rather than hidden.
    return key;
}

} // namespace oravela
