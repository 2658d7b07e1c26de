#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the stock report hands its exports, taken when an export is chosen: the items it shows after its
// filters, the period its entry and exit columns count, the service's summary and the filters set.
struct StockReportExportSelection
{
    JsonList reportItems;
    int periodDays = 30;
    std::optional<QJsonObject> reportSummary = std::nullopt;
    std::optional<QString> categoryName = std::nullopt;
    std::optional<QString> locationId = std::nullopt;
    std::optional<QString> quantityTag = std::nullopt;
    std::optional<QString> expiryTag = std::nullopt;
    std::optional<QDateTime> periodStart = std::nullopt;
    std::optional<QDateTime> periodEnd = std::nullopt;
};

// The report as a spreadsheet: a byte-order mark, a header line and one line per item, cells joined by ";".
// A cell a spreadsheet would read as a formula (starting with =, +, -, @) is written as text.
QString buildStockReportCsv(const StockReportExportSelection& selection);
// "estoque-kits-2025-03-05" or "estoque-insumos-…", without the extension.
QString stockReportFileName(bool kitsTab, QDate today);

} // namespace oravela
