#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One block of a kit's window: an assembled set (or the registered composition, or a used-up set) with the
// component lines it shows and the number of kits those lines are counted for.
struct StockKitBlock
{
    QString title;
    QString subtitle;
    JsonList lines;
    // Kits the lines are counted for, in thousandths.
    qint64 kitThousandths = 0;
    // The set behind the block ("Editar conjunto"); none for the registered composition and used-up sets.
    std::optional<QJsonObject> lot = std::nullopt;
    // Lines that name a registered component record may be taken out of the kit.
    bool removable = false;
};

// What the composition tab shows, worked out from the kit, its registered components and its sets.
struct StockKitView
{
    // No registered component and no set with kits: only the empty notice.
    bool empty = false;
    QList<StockKitBlock> blocks;
    QList<StockKitBlock> zeroed;
};

// The registered components as component lines (`kit_component_id`, `item_id`, name, unit, quantity per
// kit and the item's cost).
JsonList stockKitRegisteredLines(const JsonList& components);
// The lines a set recorded when it was assembled, else the registered ones.
JsonList stockKitSetLines(const QJsonObject& lot, const JsonList& components);
// Lot, expiry, stock and place of a set, and whether its lot and expiry stand for the whole kit.
QString stockKitSetDetail(const QJsonObject& lot, bool registeredEmpty);
// "1 unidade", "1,5 unidades".
QString stockKitUnitsLabel(qint64 thousandths);
StockKitView stockKitView(const QJsonObject& kit, const JsonList& components, const JsonList& lots);

// The texts of one component line counted for `kitThousandths` kits: the quantity per kit is taken to the
// ten-thousandth before it is multiplied (0,3333 × 3 is 0,9999).
struct StockKitLineTexts
{
    QString name;
    QString perKit;
    QString total;
    QString batch;
    QString expiry;
    QString brand;
    QString supplier;
    QString cost;
    // The whole cost when the shown one was cut (never for hidden costs).
    std::optional<QString> costTip;
};
StockKitLineTexts stockKitLineTexts(const QJsonObject& line, qint64 kitThousandths, bool costsHidden);

} // namespace oravela
