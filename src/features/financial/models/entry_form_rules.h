#pragma once

#include "core/json/json_read.h"
#include "features/financial/models/expense_installment_plan.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What the new-entry form holds when it saves, as typed.
struct NewEntryValues
{
    QString type = QStringLiteral("income"); // "income" or "expense"
    std::optional<QString> categoryId;
    QString description;
    QString amountText;
    QString dueText;
    QString paymentMethod; // "" when not given
    bool installments = false;
    QString installmentCountText;
    QString recurrence; // "" when it does not repeat
    QString recurrenceCountText;
    QString supplier;
    QString classification; // "" when not classified
    bool taxDeductible = false;
    std::optional<QString> providerId;
    bool invoiceOnPaid = false;
    std::optional<QString> patientId;
    QString notes;
    bool reminder = false;
    QString reminderDaysText;
};

// What the edit form holds when it saves, as typed.
struct EditEntryValues
{
    QString type = QStringLiteral("income");
    std::optional<QString> categoryId;
    QString description;
    QString amountText;
    QString dueText;
    QString status = QStringLiteral("pending");
    std::optional<QDate> paidOn;
    QString paymentMethod;
    QString supplier;
    QString classification;
    std::optional<QString> providerId;
    bool taxDeductible = false;
};

// A typed dd/MM/yyyy day that exists: 31/02 is refused, never rolled into March.
std::optional<QDate> strictEntryDay(const QString& text);
// The first rule the values break, worded as the notice says it; none when they can be sent.
std::optional<QString> newEntryProblem(const NewEntryValues& values);
std::optional<QString> editEntryProblem(const EditEntryValues& values);
// The bodies sent: only what the form shows for the type goes out. Check the values first.
QJsonObject newEntryBody(const NewEntryValues& values);
// `storedPaidOn` is the payment day the entry had: the day is sent only when it is paid and the day moved.
QJsonObject editEntryBody(const EditEntryValues& values, const std::optional<QDate>& storedPaidOn);

// The instalments the form previews from what is typed; empty when anything needed is missing.
QList<ExpenseInstallment> newEntryPreview(const QString& amountText, const QString& countText, const QString& dueText);

// An income that has money in: paid, in review or partly paid (an entry without a category counts).
bool entryHasRecordedReceipt(const QJsonObject& entry);
// "paid" or "in_review".
bool isSettledEntry(const QJsonObject& entry);
// The statuses the edit form offers: code and label, in order.
QList<std::pair<QString, QString>> entryStatusChoices(const QJsonObject& entry, const QString& chosen);
// The day of `paid_at` on the clinic's clock; none when absent or unreadable.
std::optional<QDate> entryPaidDay(const QJsonObject& entry, const ClinicClock& clock);

// The type codes and labels of the "Tipo" select, and the repetition choices ("" first).
QList<std::pair<QString, QString>> entryTypeChoices();
QList<std::pair<QString, QString>> entryRecurrenceChoices();

} // namespace oravela
