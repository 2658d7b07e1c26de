#pragma once

#include "core/widgets/data/record_card_content.h"

#include <QJsonObject>

#include <memory>

namespace oravela {

class StockRowCells;

// What a card of the stock page's narrow list shows of a row of the stock table (stockTableRows): the
// name with its fold and tick marks, the badges, category and stock, the quantity against its minimum
// (in the error colour when low), the cost and sale price (editable from the card for who may) and the row's
// buttons.
RecordCardContent stockItemCardContent(std::shared_ptr<const StockRowCells> cells, QList<RecordAction> actions);

// An item row's cost and sale price as the card's links: each shown unless hidden from the user (the cost
// only to who may edit it), clickable unless a deletion is pending.
QList<RecordCardLink> stockCardMoneyLinks(const QJsonObject& row);

} // namespace oravela
