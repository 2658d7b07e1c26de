#pragma once

#include "core/widgets/data/record_card_content.h"

#include <memory>

namespace oravela {

class StockRowCells;

// What a card of the stock page's narrow list shows of a row of the stock table (stockTableRows): the
// name with its fold and tick marks, the badges, category and stock, the quantity against its minimum
// (in the error colour when low) and the row's buttons.
RecordCardContent stockItemCardContent(std::shared_ptr<const StockRowCells> cells, QList<RecordAction> actions);

} // namespace oravela
