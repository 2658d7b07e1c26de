#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace oravela {

// The records of the card-receivables answer.
JsonList cardReceivablesOf(const QJsonObject& answer);
bool isPendingReceivable(const QJsonObject& receivable);
// A day of a receivable as "dd/MM/yyyy", read as written; "—" when missing or unreadable.
QString receivableDay(const QJsonValue& value);
// "2/3": which instalment of how many.
QString receivableInstallment(const QJsonObject& receivable);
// Where a receivable stands, as its badge shows it.
std::pair<QString, BadgeTone> receivableSituation(const QJsonObject& receivable);
// The money the receivables bring in: the sum of their net amounts.
qint64 receivablesNetCents(const JsonList& receivables);
// The same of those still pending.
qint64 pendingReceivablesNetCents(const JsonList& receivables);
// The machines of the list, by first appearance: id and name ("—" without one).
QList<std::pair<QString, QString>> receivableMachines(const JsonList& receivables);
QString receivableMachineId(const QJsonObject& receivable);
QString receivableMachineName(const QJsonObject& receivable);
// Of `items`, the chosen ones that can still be settled (pending), in list order.
JsonList chosenPendingReceivables(const JsonList& items, const QSet<QString>& chosen);
// "1 repasse caiu na conta: R$ 10,00 líquido." / "2 repasses caíram …".
QString receivedLine(int count, qint64 netCents);
QString anticipationLine(int count, qint64 netCents);
// What the anticipation cost: expected net less what landed; the text under the amount.
QString anticipationFeeLine(qint64 netCents, qint64 landedCents);
bool anticipationAllowed(qint64 netCents, qint64 landedCents);

} // namespace oravela
