/*
 * Loads what the stock page shows: it sends the list, summary and reference requests together,
 * awaits them in turn and gathers the answers in one StockScreenFetch. The list answer passes
 * through readStockPageAnswer, which supplies defaults for missing counters but throws when there
 * are no items to read. The tag menus load apart, through a coroutine that swallows its failures,
 * so they never fail the page.
 */
#include "features/stock/models/stock_screen_fetch.h"

#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

// Appends one option per threshold, in the order of the rule. An entry that lacks its fields is
// still added: the colour becomes orange and the number 0.
void appendStockThresholds(const QJsonObject& rule, StockTagOptions& options)
{
    for (const QJsonValue& entry : rule.value(u"quantity_thresholds").toArray()) {
        const QJsonObject threshold = entry.toObject();
        const double value = threshold.value(u"value").toDouble(0);
        const QString key = stockQuantityTagKey(value);
        // Without a text label the number itself is shown: a value of 10 gives the key
        // "quantity_10", and cutting the prefix leaves "10".
        const QString label = threshold.value(u"label").isString() ? threshold.value(u"label").toString()
                                                                   : key.mid(QStringLiteral("quantity_").size());
        options.quantity.append({ threshold.value(u"color").toString(QStringLiteral("orange")), key, label });
    }
    for (const QJsonValue& entry : rule.value(u"expiry_thresholds").toArray()) {
        const QJsonObject threshold = entry.toObject();
        // The same whole number goes into key and label, so 30 days give "expiring_30" and,
        // without a label of its own, "Vence em 30d".
        const qint64 days = jsonWholePart(threshold.value(u"days")).value_or(0);
        const QString label = threshold.value(u"label").isString() ? threshold.value(u"label").toString()
                                                                   : QStringLiteral("Vence em %1d").arg(days);
        options.expiry.append({ threshold.value(u"color").toString(QStringLiteral("orange")),
            QStringLiteral("expiring_%1").arg(days), label });
    }
}

} // namespace

// The order of the appends is the order of the options: "critical" and "expired" come first,
// "normal" and "none" last. With no rule object each list holds just those two.
StockTagOptions stockTagOptionsFromRules(const QJsonObject& answer)
{
    StockTagOptions options;
    options.quantity.append({ QStringLiteral("red"), QStringLiteral("critical"), QStringLiteral("Crítico") });
    options.expiry.append({ QStringLiteral("red"), QStringLiteral("expired"), QStringLiteral("Vencido") });
    if (answer.value(u"rule").isObject())
        appendStockThresholds(answer.value(u"rule").toObject(), options);
    options.quantity.append({ QStringLiteral("green"), QStringLiteral("normal"), QStringLiteral("Normal") });
    options.expiry.append({ QStringLiteral("gray"), QStringLiteral("none"), QStringLiteral("Sem validade") });
    return options;
}

QCoro::Task<StockTagOptions> fetchStockTagOptions()
{
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> rules = readProvider(stockRegisterApiProvider).getStockAlertRules();
        auto awaitedAnswer = co_await std::move(rules);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // Without the clinic's rules the menus keep their fixed options.
        answer = {};
    }
    co_return stockTagOptionsFromRules(answer);
}

// `answer` refers into the by-value parameter, so only `records` may be moved out here; the
// counters are still read from the object afterwards. The summary is left empty for
// fetchStockScreen to fill.
StockPageAnswer readStockPageAnswer(ObjectWithRecords read, int requestedPage)
{
    const QJsonObject& answer = read.object;
    if (!read.records && !answer.value(u"items").isArray())
        throw ResponseTypeError(QStringLiteral("A lista de itens do estoque veio num formato inesperado."));
    StockPageAnswer page;
    page.items = read.records ? std::move(*read.records) : readList(answer, u"items");
    page.lowStockCount = readInt(answer, u"low_stock_count", 0);
    // Read after the items, because a missing total falls back to the number of items on this
    // page.
    page.total = readInt(answer, u"total", page.items.size());
    page.currentPage = int(readInt(answer, u"current_page", requestedPage));
    page.lastPage = int(readInt(answer, u"last_page", 1));
    return page;
}

// The filters come by value, so the coroutine owns them across its waits, whatever the caller
// changes in the meantime.
QCoro::Task<StockScreenFetch> fetchStockScreen(StockScreenFilters filters, bool withReferences)
{
    const StockApi& stock = readProvider(stockApiProvider);
    const StockRegisterApi& registry = readProvider(stockRegisterApiProvider);
    // Every request goes out before the first wait.
    QCoro::Task<ObjectWithRecords> items = stock.getStockItemsWithRecords(filters.itemsQuery());
    QCoro::Task<QJsonObject> summary = registry.getStockReportSummary(filters.summaryQuery());
    // A QCoro task starts when it is created, so these stay empty unless the lists are wanted; an
    // emplace is already a request.
    std::optional<QCoro::Task<JsonList>> locations;
    std::optional<QCoro::Task<JsonList>> places;
    std::optional<QCoro::Task<JsonList>> categories;
    std::optional<QCoro::Task<JsonList>> units;
    if (withReferences) {
        locations.emplace(registry.getStockLocations());
        places.emplace(registry.getStockPhysicalLocations());
        categories.emplace(registry.getStockCategories());
        units.emplace(registry.getStockUnits());
    }

    StockScreenFetch fetch;
    // Waiting in turn delays no request, as all are already running. A failed one rethrows at its
    // co_await, which abandons the whole fetch, so no caller gets a half-filled one.
    ObjectWithRecords itemsAnswer = co_await std::move(items);
    fetch.page = readStockPageAnswer(std::move(itemsAnswer), filters.page);
    auto awaitedSummary = co_await std::move(summary);
    fetch.page.summary = std::move(awaitedSummary);
    if (withReferences) {
        StockReferenceLists lists;
        auto awaitedLocations = co_await std::move(*locations);
        lists.locations = std::move(awaitedLocations);
        auto awaitedPhysicalLocations = co_await std::move(*places);
        lists.physicalLocations = std::move(awaitedPhysicalLocations);
        auto awaitedCategories = co_await std::move(*categories);
        lists.categories = std::move(awaitedCategories);
        auto awaitedUnits = co_await std::move(*units);
        lists.units = std::move(awaitedUnits);
        // Set only once all four lists are in, so a present `references` is complete.
        fetch.references = std::move(lists);
    }
    co_return fetch;
}

} // namespace oravela
