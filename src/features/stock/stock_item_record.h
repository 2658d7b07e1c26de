#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// A stock item is the service's map as it comes (`id`, `name`, `unit`, `category`, `is_kit`,
// `current_quantity`, `unit_cost`, `sale_price`, `costs_hidden`, `prices_hidden`, `pending_deletion`, …);
// these read the keys every stock screen needs. A flag counts only when it is the JSON value true.

// The item's id as text; empty when it has none.
QString stockItemId(const QJsonObject& item);
// The one kit test: `is_kit` true, or the unit "kit".
bool isStockKit(const QJsonObject& item);
// Whether the flag `key` is the JSON value true.
bool stockItemFlag(const QJsonObject& item, QStringView key);

// The second line of an item in pickers: the unit and the category when not blank, then always "estoque: "
// and the quantity, joined by " · " ("cx · Descartáveis · estoque: 12,5").
QString stockItemPickerSubtitle(const QJsonObject& item);

// The name of the unit whose abbreviation matches `abbreviation` (trimmed, case aside); the trimmed
// abbreviation itself when none does or that unit's name is blank.
QString stockUnitFullName(const JsonList& units, const QString& abbreviation);

// The sentence of an open deletion request (`pending_deletion`): who asked, for the whole item or for some
// lots, and why ("Ana solicitou excluir o item inteiro. Motivo: vencido.").
QString describeStockPendingDeletion(const QJsonObject& request);

} // namespace oravela
