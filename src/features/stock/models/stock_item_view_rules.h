#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// The figures of the item view: quantities in thousandths, money in micro-reais.
struct StockItemMetrics
{
    qint64 current = 0;
    qint64 minimum = 0;
    std::optional<qint64> maximum;
    // What the lots with stock are worth, and their quantity.
    qint64 value = 0;
    qint64 lotsQuantity = 0;
    // Weighted by quantity; 0 without lots.
    qint64 averageCost = 0;
    // A minimum above 0 reached or passed.
    bool low = false;
};

StockItemMetrics stockItemMetrics(const QJsonObject& item, const JsonList& activeLots);
// The lot deductions come from: the first flagged lot with stock, else the first lot with stock.
std::optional<QString> stockDefaultLotId(const JsonList& activeLots);
// The lots a pending deletion request holds: all of them for the whole item, else those it names.
QSet<QString> stockFrozenLotIds(const QJsonObject& item, const JsonList& lots);
// The component lots an assembled batch used, scaled to the kits it holds: "6x Luva / lote A1 / val: 01/02/26".
QStringList stockKitComponentLines(const QJsonObject& lot);
// A used-up lot as the old lots list names it ("Lote A1", else "Sem número de lote") and describes it:
// entry day (on the clinic's clock), the quantity that ever entered, supplier and brand.
QString stockOldLotTitle(const QJsonObject& lot);
QString stockOldLotDetails(const QJsonObject& lot, const ClinicClock& clock);

} // namespace oravela
