#pragma once

#include "core/theme/badge_tone.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A financial entry (one receivable or payable) as the service sends it: a map with snake_case keys and
// money in integer cents. Every money screen reads entries through these functions, so an entry means the
// same everywhere. None of them fails on a missing or mistyped key.

// The stored status: "pending", "partial", "paid", "in_review" or "cancelled"; "pending" when missing.
QString financialEntryStatus(const QJsonObject& entry);
// A receivable: its category's type is "income". Anything else (no category, no type) is a payable.
bool isIncomeEntry(const QJsonObject& entry);
// The entry's id as text; none when it has none (such an entry is never acted on).
std::optional<QString> financialEntryId(const QJsonObject& entry);

// Cents read from a key, a decimal cut toward zero; 0 when missing or past the 64-bit range.
qint64 financialCents(const QJsonObject& entry, QStringView key);
// What is due (after any discount), paid so far, and still open (`remaining_amount_cents`, else the amount
// less what was paid, held at the ends of the 64-bit range).
qint64 financialAmountCents(const QJsonObject& entry);
qint64 financialPaidCents(const QJsonObject& entry);
qint64 financialRemainingCents(const QJsonObject& entry);
// The discount granted on the entry (or on one payment event), 0 when missing.
qint64 financialDiscountCents(const QJsonObject& entry);

// The due day as written ("2026-12-18", or the date at the start of an instant): no time zone moves it.
std::optional<QDate> financialDueDate(const QJsonObject& entry);
// The same from the value of `due_date`.
std::optional<QDate> financialDueDay(const QJsonValue& due);

// The label users see for the entry's state. Settled states come from `status`; an open entry is
// "Pendente" without a due date, "Vencido" from the day after its due date on `today` (the clinic's day),
// otherwise "Em aberto" (also for a due date that does not read).
QString effectiveStatusLabel(const QJsonObject& entry, QDate today);
// The same from the stored status, whether the entry has no due date, and its due day (none when it does not
// read).
QString financialStatusLabel(const QString& status, bool undated, const std::optional<QDate>& due, QDate today);
// The state that label names, in the order of financialStatusLabels(): for rules that read thousands of
// entries without making their labels.
enum class FinancialStatusKind { Open, Pending, Overdue, Partial, InReview, Paid, Cancelled };
FinancialStatusKind financialStatusKind(
    const QString& status, bool undated, const std::optional<QDate>& due, QDate today);
// The same on the signed-in clinic's day.
QString effectiveStatusLabel(const QJsonObject& entry);
// The one overdue rule: the label is "Vencido".
bool isEntryOverdue(const QJsonObject& entry, QDate today);
// The clinic's day now (the computer's when no clinic clock runs).
QDate financialToday();

// The seven labels, in the order the status filters offer them.
const QStringList& financialStatusLabels();
BadgeTone statusToneForLabel(const QString& label);
// The status filter the service's entry queries take for a label ("Vencido" → "overdue", "Em aberto" and
// "Pendente" → "open"); none for any other label.
std::optional<QString> scheduleColumnStatusToApi(const std::optional<QString>& label);

// An open stored status: "pending" or "partial".
bool isOpenFinancialStatus(const QString& status);
// An open entry without a due date.
bool isUndatedOpenEntry(const QJsonObject& entry);
// Settled entirely by discount: paid, nothing due, nothing paid, and a discount above 0.
bool isCourtesySettlement(const QJsonObject& entry);

// The label of a payment-method code; none for a value that is not a text or is empty; an unknown code is
// its own label.
std::optional<QString> paymentMethodLabelOf(const QJsonValue& code);
// The text of one payment event of an entry: its amount, or "Desconto concedido" when it granted one.
QString financialPaymentEventLabel(const QJsonObject& event);

// Money and dates as the financial screens show them: "R$ 1.234,56" (none counts as 0), dd/MM/yyyy and the
// short dd/MM/yy.
QString formatFinancialCents(std::optional<qint64> cents);
QString financialDateText(QDate day);
QString financialShortDateText(QDate day);

} // namespace oravela
