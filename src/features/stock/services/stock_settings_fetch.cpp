/*
 * Starts six list reads before awaiting any of them, since a QCoro task begins running when it is
 * created, and then collects the answers in turn. Suppliers and members go through orEmpty, which
 * absorbs their failures; the other four share one failure slot that is rethrown after the last
 * answer is in.
 */
#include "features/stock/services/stock_settings_fetch.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

// Takes the task by value so that this coroutine's own frame keeps it alive until the answer
// comes.
QCoro::Task<JsonList> orEmpty(QCoro::Task<JsonList> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return JsonList();
    }
}

} // namespace

QCoro::Task<StockSettingsData> fetchStockSettings()
{
    const StockRegisterApi& stock = readProvider(stockRegisterApiProvider);
    QCoro::Task<JsonList> members = orEmpty(readProvider(accessMemberApiProvider).getMembers());
    QCoro::Task<JsonList> suppliers = orEmpty(readProvider(supplierApiProvider).getSuppliers());
    QCoro::Task<JsonList> stocks = stock.getStockLocations();
    QCoro::Task<JsonList> places = stock.getStockPhysicalLocations();
    QCoro::Task<JsonList> categories = stock.getStockCategories();
    QCoro::Task<JsonList> units = stock.getStockUnits();
    StockSettingsData data;
    std::exception_ptr failure;
    // Each read is awaited to its end, so none is left running when a failure is passed on.
    QCoro::Task<JsonList>* reads[] = { &stocks, &places, &categories, &units };
    // Paired with `reads` by index: both arrays must keep the same order, and the loop's bound
    // must match their length.
    JsonList* lists[] = { &data.stocks, &data.places, &data.categories, &data.units };
    for (int index = 0; index < 4; ++index) {
        try {
            auto awaitedLists = co_await std::move(*reads[index]);
            *lists[index] = std::move(awaitedLists);
        } catch (...) {
            // The first failure in array order wins, not the first in time: if places and units
            // both fail, the caller gets the one from places.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // No try is needed here, as orEmpty has already turned a failed read into an empty list.
    auto awaitedMembers = co_await std::move(members);
    data.members = std::move(awaitedMembers);
    auto awaitedSuppliers = co_await std::move(suppliers);
    data.suppliers = std::move(awaitedSuppliers);
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace oravela
