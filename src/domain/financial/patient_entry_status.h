#pragma once

#include "core/theme/badge_tone.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace oravela {

// How a patient's money screens read one entry: its status on the clinic's day, its label and tone, and
// whether it is an instalment in arrears. `today` is the clinic's day (`financialToday()`).

// "paid", "cancelled", "vencido" (stored as "overdue"/"vencido", or an open entry past its due day), else the
// stored status ("pending" when missing), so "partial", "in_review" and unknown values pass through.
QString effectiveEntryStatus(const QJsonObject& entry, QDate today);
// The label and tone of an effective status; `undated`: the entry has no due date.
QString entryStatusLabel(const QString& status, bool undated);
BadgeTone entryStatusTone(const QString& status, bool undated);
// An open receivable instalment of a budget or plan whose due day has passed. Standalone entries and entries
// stored as "overdue" never count.
bool isOverdueInstallment(const QJsonObject& entry, QDate today);
// A receivable unless its category says otherwise (no category, no type: a receivable).
bool isPatientIncomeEntry(const QJsonObject& entry);
// The label of a payment method key as the patient's schedule shows it; `empty` for none.
QString entryPaymentMethodLabel(const QJsonValue& method, const QString& empty = QStringLiteral("—"));

} // namespace oravela
