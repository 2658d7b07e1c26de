/*
 * Turns the user's picks in the stock dialog into execution materials. The coroutine waits for the
 * dialog, looks each pick up in the catalogue, loads its lots or kit components one item after
 * another and builds the supply from both. The page may close during a wait, so the context widget
 * is checked again after the dialog and after each load.
 */
#include "features/execution/widgets/execution_material_picking.h"

#include "core/api/stock/stock_api.h"
#include "core/state/provider_scope.h"
#include "features/execution/models/execution_stock_shapes.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

namespace {

// Lots or components that fail to load leave the material without them.
QCoro::Task<JsonList> pickingLoad(QString itemId, bool kit)
{
    try {
        StockApi& stock = readProvider(stockApiProvider);
        auto load = kit ? stock.getStockKitComponents(itemId, true) : stock.getStockLots(itemId, false, true);
        // Awaited inside the try, so a request that fails later still ends in the catch.
        co_return co_await std::move(load);
    } catch (...) {
        co_return JsonList {};
    }
}

} // namespace

// The lists are taken by value: the coroutine's own copies keep `item` valid across the waits
// below.
QCoro::Task<QList<PickedExecutionMaterial>> pickExecutionMaterials(
    QWidget* context, JsonList catalogue, QSet<QString> locked)
{
    QPointer<QWidget> alive(context);
    auto pick = showStockPickerDialog(
        context, catalogue, QStringLiteral("Adicionar material"), StockPickerOptions { .lockedIds = locked });
    const std::optional<StockPickList> picks = co_await std::move(pick);
    QList<PickedExecutionMaterial> materials;
    if (!picks || !alive)
        co_return materials;
    for (const StockPick& picked : *picks) {
        if (locked.contains(picked.itemId))
            continue;
        const auto item = std::find_if(catalogue.cbegin(), catalogue.cend(),
            [&picked](const QJsonObject& entry) { return stockItemId(entry) == picked.itemId; });
        if (item == catalogue.cend())
            continue;
        const bool kit = isStockKit(*item);
        auto load = pickingLoad(picked.itemId, kit);
        const JsonList loaded = co_await std::move(load);
        // A context destroyed during a load also discards the materials gathered so far.
        if (!alive)
            co_return {};
        // What was loaded counts as components for a kit and as lots otherwise; the other list
        // stays empty.
        materials.append({ executionSupplyFromStockItem(*item, kit ? JsonList {} : loaded, kit ? loaded : JsonList {}),
            stockQuantityValue(picked.thousandths) });
    }
    co_return materials;
}

} // namespace oravela
