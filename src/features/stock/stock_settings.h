#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The tabs of the stock settings, in the order they are shown.
enum class StockSettingsTab { locations, categories, units, alerts, suppliers };

// The clinic's stocks, categories, units, stock warnings and suppliers, opened on `initial`. Completes when it is
// closed; the opener then reloads its own reference lists.
QCoro::Task<> showStockSettingsDialog(QWidget* context, StockSettingsTab initial = StockSettingsTab::locations);

} // namespace oravela
