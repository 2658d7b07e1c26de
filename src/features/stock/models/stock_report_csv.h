#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// What the stock report hands its exports: the items it shows after its filters, the period its entry and
// exit columns count, and the category chosen, if any.
struct StockReportExportSelection
{
    JsonList reportItems;
    int periodDays = 30;
    std::optional<QString> categoryName;
};

// The report as a spreadsheet: a byte-order mark, a header line and one line per item, cells joined by ";".
// A cell a spreadsheet would read as a formula (starting with =, +, -, @) is written as text.
QString buildStockReportCsv(const StockReportExportSelection& selection);
// "estoque-kits-2025-03-05" or "estoque-insumos-…", without the extension.
QString stockReportFileName(bool kitsTab, QDate today);

} // namespace oravela
