#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QObject;
class QWidget;

namespace oravela {

// The lead flows the funnel board and the leads list share. Each answers whether the lead changed, and tells
// its failure as a notice on `context`; `owner`'s end aborts the request and silences the answer.

// A new status (a loss asks its reason first).
QCoro::Task<bool> changeCrmLeadStatus(QWidget* context, QObject* owner, QJsonObject lead, QString status);
// The lead deleted once the user confirmed.
QCoro::Task<bool> deleteCrmLead(QWidget* context, QObject* owner, QJsonObject lead);

} // namespace oravela
