#pragma once

#include "features/revenue/models/revenue_outcome.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace oravela {

// The saves both wizards run through their SaveAction. They write how the wizard ended into `outcome` and
// tell over `notify` what the user must know beyond the wizard closing: why a stored revenue is not
// approved, or that the draft was kept. A failure propagates, so the wizard stays open with its reason.
QCoro::Task<> saveRevenue(
    QPointer<QWidget> notify, QString patientId, QJsonObject payload, std::shared_ptr<RevenueOutcome> outcome);
QCoro::Task<> saveRevenueDraft(
    QPointer<QWidget> notify, QString patientId, QJsonObject payload, std::shared_ptr<RevenueOutcome> outcome);

} // namespace oravela
