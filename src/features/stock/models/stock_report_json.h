#pragma once

#include "features/stock/models/stock_report_csv.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace oravela {

// The stock report as a JSON document, its keys in the order people read them (a QJsonObject would sort
// them): exported_at, tab, period_days, period, filters, summary, items. Date-times carry their offset when
// they have one (the clinic's), and are written with milliseconds.
using StockReportJsonPayload = QList<QPair<QString, QJsonValue>>;
StockReportJsonPayload buildStockReportJsonPayload(
    const QDateTime& exportedAt, bool kitsTab, const StockReportExportSelection& selection);
// Indented by two spaces a level, in the payload's order.
QString stockReportJsonText(const StockReportJsonPayload& payload);

} // namespace oravela
