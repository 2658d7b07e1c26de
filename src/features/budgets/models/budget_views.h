#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The budgets that match the search (name, payment label and item labels, in lower case) and the status
// (none: every status), newest first; a budget without a readable creation instant goes last.
JsonList filterBudgets(const JsonList& budgets, const QString& search, const std::optional<QString>& status);

// Sessions of a budget: from its follow-up plan when it has one, else from its items.
struct SessionProgress
{
    qint64 done = 0;
    qint64 total = 0;
};
SessionProgress budgetSessionProgress(const QJsonObject& budget);
// Whole percent, half away from zero; 0 without a total.
qint64 wholePercent(qint64 part, qint64 total);

// What is still to be received on the budget's receivables, never below 0 (and held at the largest amount
// when the service's figures lie far apart).
qint64 budgetOpenCents(const QJsonObject& budget);

// One line of the payment schedule or of an item's sessions.
struct BudgetRow
{
    QString label;
    QString amount;
    QString date;
    QString badge;
    BadgeTone tone = BadgeTone::neutral;
};
// The receivables when the budget has them (overdue from the day after the due day, on `today`; none marked
// overdue without it); else the forecast of the instalments approval will create.
QList<BudgetRow> budgetScheduleRows(const QJsonObject& budget, std::optional<QDate> today);
// Sessions counted as done without a completed appointment first, then the appointments, then the sessions
// not yet booked.
QList<BudgetRow> itemSessionRows(const QJsonObject& item);

// The open financial entry of the budget with the lowest instalment number; none when all are settled.
std::optional<QJsonObject> nextOpenBudgetEntry(const JsonList& entries, const QString& budgetId);

} // namespace oravela
