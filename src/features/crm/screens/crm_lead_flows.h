#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QObject;
class QWidget;

namespace oravela {

// The lead flows the funnel board and the leads list share. Each answers whether the lead changed, and tells
// its failure as a notice on `context`; `owner`'s end aborts the request and silences the answer.

// What a flow did to the lead: nothing (cancelled, refused), the change, or perhaps the change (its answer was
// lost, which the notice said): the list is read again for either of the last two.
enum class CrmLeadChange { none, done, unconfirmed };

// A new status (a loss asks its reason first).
QCoro::Task<CrmLeadChange> changeCrmLeadStatus(QWidget* context, QObject* owner, QJsonObject lead, QString status);
// The lead deleted once the user confirmed.
QCoro::Task<CrmLeadChange> deleteCrmLead(QWidget* context, QObject* owner, QJsonObject lead);

// Starts `flow` for `key` (a lead, a card, a column…) unless one started for it still runs: pressed again while
// its question is open or its write travels, it is asked and sent once. `running` holds those keys; `owner`'s
// end stops the wait.
void runOnceFor(QObject* owner, QSet<QString>& running, const QString& key, std::function<QCoro::Task<>()> flow);

} // namespace oravela
