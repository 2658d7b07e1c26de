#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// A row of an insurer's price table: one service of the clinic with its entry in the table (`price`, null
// while the insurer does not cover it).
QString insurerPriceProcedureId(const QJsonObject& row);
QJsonObject insurerPriceOf(const QJsonObject& row);
bool insurerPriceRowPriced(const QJsonObject& row);
// The insurer's price in cents; none when the table holds none.
std::optional<qint64> insurerPriceCents(const QJsonObject& row);
bool insurerPriceNeedsAuthorization(const QJsonObject& row);

// The rows whose service, TUSS code or TUSS term holds the search, accents and case aside; every row for an
// empty search. The service's order is kept.
JsonList insurerPriceRowsMatching(const JsonList& rows, const QString& search);
qint64 insurerPricedRowsCount(const JsonList& rows);

// What leaving the price field sends: the typed cents, unless the field is blank (a price is never cleared
// here) or they equal `last`, the price the row last asked for (the stored one when nothing is on its way).
std::optional<qint64> insurerPriceToSend(const QString& typed, std::optional<qint64> last);

// The rows with the entry of one service replaced (null takes it out of the table, keeping its row).
JsonList withInsurerPrice(const JsonList& rows, const QString& procedureId, const QJsonValue& price);

} // namespace oravela
