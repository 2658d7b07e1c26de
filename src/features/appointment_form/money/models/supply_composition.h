#pragma once

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One stock item a session consumes; quantities may be fractional (2,5 ml).
struct SupplyEntry
{
    QString stockItemId;
    QString itemName {};
    QString unit {};
    double quantity = 0;

    bool operator==(const SupplyEntry&) const = default;
};

using SupplyList = QList<SupplyEntry>;

// The supplies of one activity of the booking: as loaded, as edited, and whether the user changed them.
struct SupplyComposition
{
    SupplyList current {};
    SupplyList base {};
    bool touched = false;
};

SupplyEntry supplyEntryFromJson(const QJsonObject& record);
SupplyList supplyEntriesFromJson(const JsonList& records);

// A plan item's next-session supplies over the procedure's: plan quantities win, a zero drops the item.
SupplyList mergePlanNextComposition(const SupplyList& current, const SupplyList& plan);

// 3 → "3", 1.5 → "1,50".
QString formatSupplyQuantity(double quantity);
double clampSupplyQuantity(double quantity);

// Repeated labels get a running number ("Curativo 1", "Curativo 2").
QStringList compositionTabLabels(const QStringList& labels);

// The edited rows, then every loaded item the user removed, sent with zero.
QJsonArray appointmentSuppliesPayload(const SupplyList& current, const SupplyList& base);

} // namespace oravela
