/*
 * Turns the raw JSON of one entry into typed answers: stored status, cents, due day, and the
 * label, tone and filter value that follow from them. Small readers fetch one key each and fall
 * back to a default, and the rules are built on those readers. The stored status is tried first;
 * when it settles nothing, the due day compared with the given day chooses between open, pending
 * and overdue. That choice travels as a kind, which then picks its text from one fixed list.
 */
#include "domain/financial/financial_entry.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"

namespace oravela {

namespace {

// These texts are compared as well as shown: the overdue rule, the tone and the filter value each
// test a label against them, so a label from elsewhere must match to the letter.
const QString paidLabel = QStringLiteral("Pago");
const QString inReviewLabel = QStringLiteral("Em análise");
const QString partialLabel = QStringLiteral("Pago parcialmente");
const QString cancelledLabel = QStringLiteral("Cancelado");
const QString pendingLabel = QStringLiteral("Pendente");
const QString openLabel = QStringLiteral("Em aberto");
const QString overdueLabel = QStringLiteral("Vencido");

// None means that the due day has to decide. "partial" counts as decided here, so a part-paid
// entry keeps "Pago parcialmente" however late it is, while an unknown status falls through to the
// date.
std::optional<FinancialStatusKind> settledStatusKind(const QString& status)
{
    if (status == u"paid")
        return FinancialStatusKind::Paid;
    if (status == u"in_review")
        return FinancialStatusKind::InReview;
    if (status == u"partial")
        return FinancialStatusKind::Partial;
    if (status == u"cancelled")
        return FinancialStatusKind::Cancelled;
    return std::nullopt;
}

const QString& financialStatusKindLabel(FinancialStatusKind kind)
{
    // The kind is used as an index, so the enum and the list must keep the same order: Overdue is
    // 2 and the third label is "Vencido". A kind added to one alone would shift or overrun the
    // lookup.
    return financialStatusLabels().at(qsizetype(kind));
}

} // namespace

// Asked of every entry of a list, often more than once: a Latin-1 key is matched against the stored keys
// without widening either to UTF-16, cheaper than the same lookup by a QStringView.
QString financialEntryStatus(const QJsonObject& entry)
{
    const std::optional<QString> status = optionalText(entry.value(QLatin1StringView("status")));
    // An empty status counts as missing; an unknown one is passed on as it stands.
    return status && !status->isEmpty() ? *status : QStringLiteral("pending");
}

bool isIncomeEntry(const QJsonObject& entry)
{
    // Asked of every row of a schedule: only a text can say "income", so nothing else is turned into one.
    const QJsonValue type = entry.value(QLatin1StringView("category")).toObject().value(QLatin1StringView("type"));
    return type.isString() && type.toString() == u"income";
}

std::optional<QString> financialEntryId(const QJsonObject& entry)
{
    const std::optional<QString> id = jsonIdAsString(entry.value(u"id"));
    // An empty id is turned into none, so callers need to test only for presence.
    return id && !id->isEmpty() ? id : std::nullopt;
}

qint64 financialCents(const QJsonObject& entry, QStringView key) { return jsonWholePart(entry.value(key)).value_or(0); }

qint64 financialAmountCents(const QJsonObject& entry) { return financialCents(entry, u"amount_cents"); }

qint64 financialPaidCents(const QJsonObject& entry) { return financialCents(entry, u"paid_amount_cents"); }

qint64 financialRemainingCents(const QJsonObject& entry)
{
    // A remainder sent by the service wins over the subtraction, even when it is 0. Without one,
    // 10000 due and 4000 paid leave 6000.
    if (const std::optional<qint64> remaining = jsonWholePart(entry.value(u"remaining_amount_cents")))
        return *remaining;
    return subtractCentsHeld(financialAmountCents(entry), financialPaidCents(entry));
}

qint64 financialDiscountCents(const QJsonObject& entry) { return financialCents(entry, u"discount_cents"); }

// A bare "yyyy-MM-dd" in plain digits is read by hand: nearly every due day comes so, and the shared reader
// goes through a pattern. Anything else is left to it.
std::optional<QDate> financialDueDay(const QJsonValue& due)
{
    // The quick reader takes only texts; a null, a number or a full instant goes on to the shared
    // reader below.
    if (const std::optional<QDate> day = due.isString() ? plainIsoDay(due.toString()) : std::nullopt)
        return day;
    return parseServiceDate(due);
}

std::optional<QDate> financialDueDate(const QJsonObject& entry) { return financialDueDay(entry.value(u"due_date")); }

QString effectiveStatusLabel(const QJsonObject& entry, QDate today)
{
    const QString status = financialEntryStatus(entry);
    // A settled entry's due day is not read.
    if (const std::optional<FinancialStatusKind> settled = settledStatusKind(status))
        return financialStatusKindLabel(*settled);
    const QJsonValue due = entry.value(u"due_date");
    // Kept apart from the parsed day because a due date that is present but unreadable also yields
    // no day, and the two cases get different labels: "Pendente" without a date, "Em aberto" with
    // an unreadable one.
    const bool undated = due.isUndefined() || due.isNull();
    return financialStatusLabel(status, undated, undated ? std::nullopt : financialDueDay(due), today);
}

// The order of the tests is the rule: settled status, then missing date, then the comparison. An
// open entry with no `due` and `undated` false ends as Open.
FinancialStatusKind financialStatusKind(
    const QString& status, bool undated, const std::optional<QDate>& due, QDate today)
{
    if (const std::optional<FinancialStatusKind> settled = settledStatusKind(status))
        return *settled;
    if (undated)
        return FinancialStatusKind::Pending;
    // The comparison is strict, so the due day itself is still on time: an entry due on 2026-12-18
    // is Open on the 18th and Overdue on the 19th.
    return due && *due < today ? FinancialStatusKind::Overdue : FinancialStatusKind::Open;
}

QString financialStatusLabel(const QString& status, bool undated, const std::optional<QDate>& due, QDate today)
{
    return financialStatusKindLabel(financialStatusKind(status, undated, due, today));
}

QString effectiveStatusLabel(const QJsonObject& entry) { return effectiveStatusLabel(entry, financialToday()); }

bool isEntryOverdue(const QJsonObject& entry, QDate today)
{
    // Going through the label keeps this in step with what users see: paid, cancelled, in review
    // and partial entries are not overdue here, whatever their date.
    return effectiveStatusLabel(entry, today) == overdueLabel;
}

QDate financialToday()
{
    // The clock is read through the current provider scope, so the scope has to be checked first;
    // without one the computer's own date stands in.
    if (!ProviderScope::hasCurrent())
        return QDate::currentDate();
    return readProvider(clinicClockProvider).today();
}

const QStringList& financialStatusLabels()
{
    // Built once, on the first call, and shared by reference afterwards. The order serves both the
    // status filters and the lookup by kind.
    static const QStringList labels { openLabel, pendingLabel, overdueLabel, partialLabel, inReviewLabel, paidLabel,
        cancelledLabel };
    return labels;
}

BadgeTone statusToneForLabel(const QString& label)
{
    if (label == paidLabel)
        return BadgeTone::success;
    if (label == inReviewLabel)
        return BadgeTone::sage;
    if (label == partialLabel || label == openLabel)
        return BadgeTone::info;
    if (label == cancelledLabel)
        return BadgeTone::neutral;
    if (label == overdueLabel)
        return BadgeTone::danger;
    // "Pendente" ends here, and so does a label that is none of the seven.
    return BadgeTone::gold;
}

std::optional<QString> scheduleColumnStatusToApi(const std::optional<QString>& label)
{
    if (!label)
        return std::nullopt;
    if (*label == overdueLabel)
        return QStringLiteral("overdue");
    // Both labels map to one value, so this filter alone does not separate dated from undated
    // entries.
    if (*label == openLabel || *label == pendingLabel)
        return QStringLiteral("open");
    if (*label == partialLabel)
        return QStringLiteral("partial");
    if (*label == inReviewLabel)
        return QStringLiteral("in_review");
    if (*label == paidLabel)
        return QStringLiteral("paid");
    if (*label == cancelledLabel)
        return QStringLiteral("cancelled");
    return std::nullopt;
}

// "partial" is open here because money is still owed, although its label no longer depends on the
// due day.
bool isOpenFinancialStatus(const QString& status) { return status == u"pending" || status == u"partial"; }

bool isUndatedOpenEntry(const QJsonObject& entry)
{
    const QJsonValue due = entry.value(u"due_date");
    return (due.isUndefined() || due.isNull()) && isOpenFinancialStatus(financialEntryStatus(entry));
}

bool isCourtesySettlement(const QJsonObject& entry)
{
    // Zero is included in the first two amount tests, so missing amounts pass them as well; the
    // discount must be positive. Paid status, 0 due, 0 paid and a discount of 5000 cents make a
    // courtesy.
    return financialEntryStatus(entry) == u"paid" && financialAmountCents(entry) <= 0 && financialPaidCents(entry) <= 0
        && financialDiscountCents(entry) > 0;
}

std::optional<QString> paymentMethodLabelOf(const QJsonValue& code)
{
    if (!code.isString() || code.toString().isEmpty())
        return std::nullopt;
    return paymentMethodLabel(code.toString());
}

QString financialPaymentEventLabel(const QJsonObject& event)
{
    // The discount is tested first, so an event carrying both a discount and an amount shows the
    // discount text and not the amount.
    if (financialDiscountCents(event) >= 1)
        return QStringLiteral("Desconto concedido");
    return formatFinancialCents(financialAmountCents(event));
}

QString formatFinancialCents(std::optional<qint64> cents) { return formatCents(cents.value_or(0)); }

// An invalid day gives an empty text, here and in the short form.
QString financialDateText(QDate day) { return day.toString(u"dd/MM/yyyy"); }

QString financialShortDateText(QDate day) { return day.toString(u"dd/MM/yy"); }

} // namespace oravela
