#pragma once

#include "core/api/stock_register/stock_register_api.h"
#include "features/stock/models/stock_report_csv.h"

#include <QByteArray>

namespace oravela {

// The service lays the report's PDF out under the selection's filters; it picks the period itself.
StockListFilter stockReportPdfFilter(bool kitsTab, const StockReportExportSelection& selection);
QCoro::Task<QByteArray> requestStockReportPdf(
    const StockRegisterApi& client, bool kitsTab, const StockReportExportSelection& selection);

} // namespace oravela
