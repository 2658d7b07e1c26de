#pragma once

#include "core/api/api_caller.h"
#include "core/json/json_read.h"
#include "features/stock/models/stock_screen_filters.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// One option of the quantity or expiry tag filters: the badge colour name, the key sent, the label shown.
struct StockTagOption
{
    QString color;
    QString key;
    QString label;

    bool operator==(const StockTagOption&) const = default;
};

struct StockTagOptions
{
    QList<StockTagOption> quantity;
    QList<StockTagOption> expiry;
};

// The clinic's stocks, physical places, categories and units.
struct StockReferenceLists
{
    JsonList locations;
    JsonList physicalLocations;
    JsonList categories;
    JsonList units;
};

// One answer of the item list with the key figures of the same filters.
struct StockPageAnswer
{
    JsonList items;
    qint64 lowStockCount = 0;
    qint64 total = 0;
    int currentPage = 1;
    int lastPage = 1;
    QJsonObject summary;
};

// What one load of the stock page brought; the reference lists only when asked for.
struct StockScreenFetch
{
    StockPageAnswer page;
    std::optional<StockReferenceLists> references;
};

// The fixed first and last options around the clinic's thresholds (an alert-rules answer; anything
// unreadable in it ends the thresholds read so far).
StockTagOptions stockTagOptionsFromRules(const QJsonObject& answer);
// Reads a list answer, its items as read apart or else from the object; `requestedPage` stands in for a
// missing "current_page". Throws when "items" is not a list.
StockPageAnswer readStockPageAnswer(ObjectWithRecords answer, int requestedPage);

// The items page, the summary and, when asked for, the reference lists, all sent at once. Any failure fails
// the whole load.
QCoro::Task<StockScreenFetch> fetchStockScreen(StockScreenFilters filters, bool withReferences);
// The tag options of the clinic's alert rules; the fixed ones when the rules cannot be read.
QCoro::Task<StockTagOptions> fetchStockTagOptions();

} // namespace oravela
