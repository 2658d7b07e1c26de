#pragma once

#include "demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace oravela::dev {

// The demo's financial entries keep the service's own fields (`category_id`, `amount_cents`,
// `paid_amount_cents`, `discount_cents`, …); what the service works out from them is added when an entry is
// answered, so it always agrees with the stored fields.
inline const QString financialEntriesKey = QStringLiteral("financial_entries");

// An id field as text; empty when it is missing or null (DemoStore::idText reads those as "0").
QString demoIdOrEmpty(const QJsonValue& id);

// "income" when the entry's category is an income category; "expense" otherwise.
QString demoEntryType(const DemoStore& store, const QJsonObject& entry);
QString demoEntryCategoryName(const DemoStore& store, const QJsonObject& entry);
qint64 demoEntryPaidCents(const QJsonObject& entry);
// What is still owed: nothing for a settled or cancelled entry.
qint64 demoEntryOpenCents(const QJsonObject& entry);
bool isOpenDemoEntry(const QJsonObject& entry);
// The due day as "yyyy-MM-dd"; empty for an undated entry.
QString demoEntryDueDay(const QJsonObject& entry);
bool isOverdueDemoEntry(const QJsonObject& entry, const QString& today);
// What a patient still owes of income entries past their due day (neither paid nor cancelled).
qint64 demoPatientOverdueCents(const DemoStore& store, const QString& patientId);

// The entry as the service answers it: with its category (`id`, `name`, `type`, `color`, `parent_id`), what
// is still open, whether it is overdue on `today` and the bank account's name.
QJsonObject presentedDemoEntry(const DemoStore& store, QJsonObject entry, const QString& today);

// Card splits of a payment on a known machine become card receivables, one per instalment (fee from the
// machine's rates, expected day from its settlement days); true when any was recorded.
bool recordDemoCardSales(DemoStore& store, const QJsonObject& entry, const QJsonArray& splits, const QString& paidAt);

} // namespace oravela::dev
