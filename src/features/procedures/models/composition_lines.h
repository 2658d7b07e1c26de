#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// A stock item's unit cost in reais: its effective cost, else its own, else 0.
double stockItemUnitCost(const QJsonObject& item);
// The line's own unit cost when it has one, else its stock item's (none in `items`: 0).
double supplyUnitCost(const QJsonObject& line, const JsonList& items);
// The line with a new quantity (below 0 becomes 0) and its cost in cents worked out again.
QJsonObject withSupplyQuantity(QJsonObject line, double quantity, const JsonList& items);
// A new line for a stock item picked with `quantity`.
QJsonObject newSupplyLine(const QJsonObject& item, double quantity);
// The lines after a stock pick: lines of stock items no longer picked leave (template lines are remembered
// in `excluded`), picked ones take the new quantity, new ones come last; lines without a stock item stay.
JsonList applyStockPick(const JsonList& lines, const QList<std::pair<QString, double>>& picked, const JsonList& items,
    QStringList& excluded);

// What a composition holds of its usage templates besides its lines.
struct UsageTemplatesInUse
{
    QStringList templateIds;
    // `id`, `name`, `source` ("category" when it came from the procedure's category).
    JsonList templates;
    QStringList excludedItemIds;
};

// The lines after pulling in a usage template (`id`, `name`, `items` of `stock_item_id`, `name`, `unit`,
// `quantity`): the template joins the ones in use and its items come in as lines, except those without a
// stock item or already in the composition (left as they are); an item without a quantity comes with 1.
JsonList applyUsageTemplate(
    const JsonList& lines, const QJsonObject& usageTemplate, const JsonList& items, UsageTemplatesInUse& inUse);
// The lines without the template's and the template out of use (its items are not remembered as taken out).
JsonList removeUsageTemplate(const JsonList& lines, const QString& templateId, UsageTemplatesInUse& inUse);
// A line taken out of the composition: when a template brought it, its item stays out of that template.
void rememberTemplateRemoval(const QJsonObject& line, QStringList& excludedItemIds);

// A quantity as typed (digits and commas): the comma is the decimal mark; empty or unreadable is 0.
double typedSupplyQuantity(const QString& text);

// A kit component as the kit card lists it.
struct KitComponentLine
{
    QString name;
    // Empty when the component's quantity is no number.
    QString perKit;
    QString thisActivity;
};
// The kit's components: quantity per kit and times `kitQuantity`, with up to four decimals ("0,25 ml").
QList<KitComponentLine> kitComponentLines(const JsonList& components, double kitQuantity);

// The lines sorted by name, accents and letter case aside ("Água destilada", "agulha", "Zinco").
JsonList sortedSupplyLines(JsonList lines);
// The name of the main category when concluding its bookings opens the record instead of the execution,
// which is what writes the stock off; none otherwise.
std::optional<QString> categoryWithoutExecution(const JsonList& categories, const std::optional<QString>& categoryId);

} // namespace oravela
