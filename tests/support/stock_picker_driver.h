#pragma once

// Driving the stock picker as a user would: wait for it, tick a row by the item's id, step a chosen line.

#include <QString>

namespace oravela {
class StockPickerDialog;
} // namespace oravela

namespace oravela::tests {

// The stock picker on screen (waits for it); null when none opened.
StockPickerDialog* waitForStockPicker();
// Scrolls to the item's row and clicks it; false when the list does not show the item.
bool clickStockPickerRow(StockPickerDialog* picker, const QString& itemId);
// Clicks "Aumentar" (`units` > 0) or "Diminuir" on the item's line of the chosen panel, once per unit.
bool stepStockPickerLine(StockPickerDialog* picker, const QString& itemId, int units);
// The quantity the chosen panel shows for the item now, empty when it shows none (lines show on the next
// turn of the event loop: wait for the text).
QString stockPickerLineQuantity(StockPickerDialog* picker, const QString& itemId);

} // namespace oravela::tests
