#pragma once

#include "demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace oravela::dev {

// The demo's treatment plans keep what the service stores of a plan (`items` with their sessions done or
// units delivered, `protocol`, `pricing`, `payments`, approval and deletion marks); what the service works
// out from them is added whenever a plan is answered.
inline const QString treatmentPlansKey = QStringLiteral("treatment_plans");

// The plan as the service answers it: its patient, each line's status and remaining sessions, the plan's
// session totals and progress, and its open charges.
QJsonObject presentedDemoPlan(const DemoStore& store, QJsonObject plan);
// What the plan is sold for: its custom final value, else the lines less the discount.
qint64 demoPlanTotalCents(const QJsonObject& plan);
// The financial entries the plan's approval made.
QJsonArray demoPlanEntries(const DemoStore& store, const QJsonObject& plan);
// The plan's dashboard: sessions, money, costs, instalments and one group per line. `user` decides what
// money the answer withholds.
QJsonObject demoPlanDashboard(const DemoStore& store, const QJsonObject& plan, const QJsonObject& user);
// A stored plan line's session count and what of it was done (units delivered, for a product).
qint64 demoPlanItemSold(const QJsonObject& item);
qint64 demoPlanItemDone(const QJsonObject& item);

} // namespace oravela::dev
