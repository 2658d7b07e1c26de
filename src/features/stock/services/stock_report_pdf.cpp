#include "features/stock/services/stock_report_pdf.h"

namespace oravela {

StockListFilter stockReportPdfFilter(bool kitsTab, const StockReportExportSelection& selection)
{
    StockListFilter filter;
    filter.category = selection.categoryName;
    filter.locationId = selection.locationId;
    filter.isKit = kitsTab;
    if (selection.quantityTag)
        filter.quantityTags = { *selection.quantityTag };
    if (selection.expiryTag)
        filter.expiryTags = { *selection.expiryTag };
    return filter;
}

QCoro::Task<QByteArray> requestStockReportPdf(
    const StockRegisterApi& client, bool kitsTab, const StockReportExportSelection& selection)
{
    // The request is built before this returns, so nothing here outlives the call.
    return client.getStockReportPdf(stockReportPdfFilter(kitsTab, selection));
}

} // namespace oravela
