/*
 * Collects what the plan editor offers for choosing: procedures, their categories, the pricing
 * settings, stock and fiscal issuers. loadPlanCatalogues starts the requests first and awaits them
 * afterwards; a QCoro task runs as soon as it is created, so the waits overlap although the
 * results are taken one by one. planSafely turns a failed request into its fallback, while
 * loadPlanStock handles its own failures because its two lists depend on each other.
 */
#include "features/treatment_plans/services/plan_catalogue_loader.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/state/provider_scope.h"

#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

template <typename T> QCoro::Task<T> planSafely(QCoro::Task<T> task, T fallback)
{
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        // A catalogue that could not be loaded leaves its lists empty; the editor works without it.
        co_return fallback;
    }
}

// Keeps the service's order and any repeats; only categories without a name are dropped.
QStringList planCategoryNames(const JsonList& categories)
{
    QStringList names;
    for (const QJsonObject& category : categories) {
        const QString name = readText(category, u"name");
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Derives the names from the products: the set drops repeats, and the sort gives a stable order,
// since QSet has none. Items in "Luvas", "Agulhas", "Luvas" and one without a category give
// "Agulhas", "Luvas".
QStringList planItemCategoryNames(const JsonList& items)
{
    QSet<QString> seen;
    for (const QJsonObject& item : items) {
        const QString name = readText(item, u"category");
        if (!name.isEmpty())
            seen.insert(name);
    }
    QStringList names(seen.begin(), seen.end());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A failure is left to the caller; loadPlanCatalogues wraps this call in planSafely for that
// reason.
QCoro::Task<JsonList> loadPlanFiscalIssuers()
{
    auto ask = readProvider(fiscalApiProvider).getFiscalEmissores();
    const QJsonObject reply = co_await std::move(ask);
    co_return readList(reply, u"emissores");
}

QCoro::Task<std::pair<JsonList, QStringList>> loadPlanStock()
{
    auto itemsTask = readProvider(stockApiProvider).getAllStockItems();
    // Started before the products are awaited, so both requests are under way together.
    auto categoriesTask = readProvider(stockRegisterApiProvider).getStockCategories();
    JsonList items;
    try {
        auto awaitedItems = co_await std::move(itemsTask);
        items = std::move(awaitedItems);
    } catch (...) {
        // Without products there is nothing to narrow either.
        co_return std::pair<JsonList, QStringList> {};
    }
    try {
        const JsonList categories = co_await std::move(categoriesTask);
        co_return std::pair { items, planCategoryNames(categories) };
    } catch (...) {
        co_return std::pair { items, planItemCategoryNames(items) };
    }
}

QCoro::Task<PlanCatalogues> loadPlanCatalogues(bool isTemplate)
{
    const ProcedureCatalogApi& procedures = readProvider(procedureCatalogApiProvider);
    auto proceduresTask = planSafely(procedures.getProcedures(), JsonList());
    auto categoriesTask = planSafely(procedures.getProcedureCategories(), JsonList());
    auto pricingTask = planSafely(procedures.getPricingConfig(), QJsonObject());
    auto stockTask = loadPlanStock();
    // Stays empty for a template: the request is not made and `fiscalIssuers` keeps its initial
    // value.
    std::optional<QCoro::Task<JsonList>> issuersTask;
    if (!isTemplate)
        issuersTask.emplace(planSafely(loadPlanFiscalIssuers(), JsonList()));
    PlanCatalogues catalogues;
    auto awaitedProcedures = co_await std::move(proceduresTask);
    catalogues.procedures = std::move(awaitedProcedures);
    auto awaitedCategories = co_await std::move(categoriesTask);
    catalogues.categories = std::move(awaitedCategories);
    auto awaitedPricingConfig = co_await std::move(pricingTask);
    catalogues.pricingConfig = std::move(awaitedPricingConfig);
    const std::pair<JsonList, QStringList> stock = co_await std::move(stockTask);
    catalogues.stockItems = stock.first;
    catalogues.stockCategories = stock.second;
    if (issuersTask) {
        auto awaitedFiscalIssuers = co_await std::move(*issuersTask);
        catalogues.fiscalIssuers = std::move(awaitedFiscalIssuers);
    }
    co_return catalogues;
}

} // namespace oravela
