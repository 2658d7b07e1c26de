#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// Lots of a supply or a kit component: {`id`, `batch_number`, `expiry_date`, `brand`, `is_default`,
// `location_id`, `location_name`, `location_color`}.

// Whether the lot expired before the clinic's `today` (a lot is good through its expiry day); never without a day.
bool lotHasExpired(const QJsonObject& lot, const QDate& today);
// The lot a deduction takes when the user chose none: the first marked default whose id is a text. An expired
// default is never taken: the lot still good that expires first is, when there is one.
std::optional<QString> defaultLotId(const JsonList& lots, const QDate& today);
// The lots grouped by location, groups in order of first appearance, each keeping its lots' order.
JsonList groupLotsByLocation(const JsonList& lots);
// An expired lot says so at its end.
QString executionLotLabel(const QJsonObject& lot, const QDate& today);
// The lot still good that expires before `reference` (the earliest such); none without a reference. An expired
// lot is never the one to use first.
std::optional<QJsonObject> earlierExpiringLot(
    const JsonList& lots, const std::optional<QJsonObject>& reference, const QDate& today);
QString earlierLotWarning(const QJsonObject& lot);
QString expiredLotWarning(const QJsonObject& lot);
// A lot's expiry day: a date, never moved by a zone.
std::optional<QDate> lotExpiry(const QJsonObject& lot);
QString lotNumberText(const QJsonObject& lot);
std::optional<QJsonObject> lotWithId(const JsonList& lots, const std::optional<QString>& id);

} // namespace oravela
