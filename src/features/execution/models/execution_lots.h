#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// Lots of a supply or a kit component: {`id`, `batch_number`, `expiry_date`, `brand`, `is_default`,
// `location_id`, `location_name`, `location_color`}.

// The lot a deduction takes when the user chose none: the first marked default whose id is a text.
std::optional<QString> defaultLotId(const JsonList& lots);
// The lots grouped by location, groups in order of first appearance, each keeping its lots' order.
JsonList groupLotsByLocation(const JsonList& lots);
QString executionLotLabel(const QJsonObject& lot);
// The lot that expires before `reference` (the earliest such); none without a reference.
std::optional<QJsonObject> earlierExpiringLot(const JsonList& lots, const std::optional<QJsonObject>& reference);
QString earlierLotWarning(const QJsonObject& lot);
// A lot's expiry day: a date, never moved by a zone.
std::optional<QDate> lotExpiry(const QJsonObject& lot);
QString lotNumberText(const QJsonObject& lot);
std::optional<QJsonObject> lotWithId(const JsonList& lots, const std::optional<QString>& id);

} // namespace oravela
