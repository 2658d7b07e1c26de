#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The patient's key figures, all integer cents.
struct PatientFinancialKpis
{
    qint64 contractedCents = 0;
    qint64 creditCents = 0;
    qint64 overdueCents = 0;
    qint64 paidCents = 0;
    qint64 receivableCents = 0;

    bool operator==(const PatientFinancialKpis&) const = default;
};

// Budgets count by their final value once contracted; entries outside a budget count by their amounts.
PatientFinancialKpis computePatientFinancialKpis(const JsonList& budgets, const JsonList& entries, QDate today);

// The entries the summary lists: an advance payment without an amount is left out.
JsonList summaryEntries(const JsonList& entries);

// Undated open entries wait for a payment set-up ("Pendências"); every other entry is on the schedule. Both
// keep the given order.
struct SplitEntries
{
    JsonList schedule;
    JsonList pending;
};
SplitEntries splitOpenIncomeEntries(const JsonList& entries);

// An instalment of a budget, a plan or a series.
bool isScheduleBackedEntry(const QJsonObject& entry);
// Why the entry may not be deleted (`status` is its effective status); none when it may.
std::optional<QString> entryDeleteBlockedReason(const QJsonObject& entry, const QString& status);

// The receipt button an entry offers (`status` is its effective status): attach a first receipt to a paid
// entry, view the receipt kept at its address, or tell that an instalment has none.
enum class EntryReceiptAction { none, attach, view, noneAttached };
EntryReceiptAction entryReceiptAction(const QJsonObject& entry, const QString& status);
// A receipt kept outside the service's files (`receipt_url`), or receipt files stored for the entry.
bool entryHasReceipts(const QJsonObject& entry);

// "Parcela 2/6", or "Parcela 2" without a count.
QString installmentLabel(qint64 number, std::optional<qint64> count);
// " · 05/03/2025", with " (cancelado)" for a cancelled appointment, on the clinic's day of its start.
QString entryAppointmentSuffix(const QJsonObject& entry);
// The name of an entry on the schedule, from its budget (looked up in `budgets`), series or description.
QString entryReference(const QJsonObject& entry, const JsonList& budgets);

// The schedule's status filters, in chip order; "open" only inside an appointment.
struct ScheduleFilter
{
    QString key;
    QString label;
};
QList<ScheduleFilter> scheduleFilters(bool forAppointment);
bool matchesScheduleFilter(const QString& effectiveStatus, const QString& key);

// The schedule's columns that sort.
enum class ScheduleSortColumn { dueDate = 0, paidAt = 1, reference = 2, amount = 3, method = 4, status = 5 };
// Sorted copies; entries that compare equal keep their order.
JsonList sortScheduleEntries(JsonList entries, ScheduleSortColumn column, bool ascending, QDate today);

} // namespace oravela
