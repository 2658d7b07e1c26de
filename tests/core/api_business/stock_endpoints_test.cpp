// The stock families: the catalogue (items, lots, kits, movements and the all-items loop), the registers,
// templates and reports, and the assistant.

#include "core/api/stock/stock_api.h"
#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/api/stock_register/stock_register_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using StockEndpointsTest = ApiTest;

// Serves as both the argument and the expected body for lots, alert rules and templates. Passing
// one object on both sides checks that these calls forward the caller's map as it is, without
// adding, renaming or dropping keys.
const QJsonObject stockMap { { "name", "Luva nitrílica" }, { "min_quantity", 10 } };

// Starts from a default filter, so a row's query shows just the fields its lambda sets. The
// parameter is a plain function pointer, which a lambda converts to only when it captures nothing;
// a row that needs a local value would have to build its filter by hand.
StockListFilter stockFilterWith(void (*change)(StockListFilter&))
{
    StockListFilter filter;
    change(filter);
    return filter;
}

// A page of `count` items (ids from `first`) reporting `lastPage`, or no last page when it is 0.
QJsonObject stockPage(int first, int count, int lastPage)
{
    QJsonArray items;
    // Ids run on from `first`: stockPage(201, 200, 3) holds "201" to "400". With a count of 0 the
    // loop is skipped, but the page still has an "items" array, so it is an empty page and not a
    // malformed one.
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject { { "id", QString::number(first + i) } });
    QJsonObject page { { "items", items } };
    // Zero leaves the key out altogether instead of writing last_page as 0, because the case it
    // serves is a reply that says nothing about its length.
    if (lastPage > 0)
        page.insert("last_page", lastPage);
    return page;
}

} // namespace

// The same filter type feeds the item list and the stock reports, so the rows cover both. An unset
// field must leave no key, and a list repeats its bracketed key once per value.
TEST_F(StockEndpointsTest, ListQueryKeysAndValues)
{
    expectCases({
        { "no filter", [](Api a) { return result(a.stock().getStockItems()); }, "GET", "/v1/stock/items" },
        { "not kits, hidden shown, empty search",
            [](Api a) {
                // False means two different things here. is_kit has three states, and false is
                // sent as 0 to ask for items that are not kits, while a false
                // excludeHiddenCategories sends nothing. The null search text is also dropped,
                // which leaves is_kit=0 as the whole query.
                return result(a.stock().getStockItems(stockFilterWith([](StockListFilter& f) {
                    f.isKit = false;
                    f.excludeHiddenCategories = false;
                    f.q = QString();
                })));
            },
            "GET", "/v1/stock/items", "is_kit=0" },
        { "every filter in its order",
            [](Api a) {
                // The fields are set in an order unlike that of the expected query. The sequence
                // of keys is fixed by the code that builds the query, so the order of assignments
                // in a caller has no effect on it.
                return result(a.stock().getStockItems(stockFilterWith([](StockListFilter& f) {
                    f.page = 2;
                    f.perPage = 50;
                    f.expiresBefore = QDate(2025, 3, 5);
                    f.expiryTags = { "expired" };
                    f.quantityTags = { "low", "zero" };
                    f.isKit = true;
                    f.locationIds = { "l1" };
                    f.categories = { "c1", "c2" };
                    f.q = "luva";
                    f.excludeHiddenCategories = true;
                    f.kitMembership = "member";
                    f.order = "asc";
                    f.sort = "name";
                    f.expiringDays = 30;
                })));
            },
            "GET", "/v1/stock/items",
            "expiring_days=30&sort=name&order=asc&kit_membership=member&exclude_hidden_categories=1&q=luva&"
            "categories[]=c1&categories[]=c2&location_ids[]=l1&is_kit=1&quantity_tags[]=low&quantity_tags[]=zero&"
            "expiry_tags[]=expired&expires_before=2025-03-05&page=2&per_page=50" },
        { "a year below 1000 keeps four digits",
            [](Api a) {
                // The year 987 must come out as 0987, since the ISO form has four year digits.
                // Writing the year as a bare number would give 987-01-02, which no longer has the
                // yyyy-MM-dd shape.
                return result(a.stockRegisters().getStockReportSummary(
                    stockFilterWith([](StockListFilter& f) { f.expiresBefore = QDate(987, 1, 2); })));
            },
            "GET", "/v1/stock/reports/summary", "expires_before=0987-01-02" },
        { "report pdf with category, location and no empty tags",
            [](Api a) {
                // The single category and locationId fields give plain keys, category and
                // location_id, unlike the list fields categories and locationIds with their
                // brackets. The empty quantityTags list adds nothing, not even a bare
                // quantity_tags[] key.
                return result(a.stockRegisters().getStockReportPdf(stockFilterWith([](StockListFilter& f) {
                    f.category = "c1";
                    f.locationId = "l1";
                    f.isKit = false;
                    f.quantityTags = {};
                    f.expiryTags = { "soon" };
                })));
            },
            "GET", "/v1/stock/reports/pdf", "category=c1&location_id=l1&is_kit=0&expiry_tags[]=soon" },
        { "report items: kit flag only", [](Api a) { return result(a.stockRegisters().getStockReportItems(false)); },
            "GET", "/v1/stock/reports/items", "is_kit=0" },
        { "report items with dates",
            [](Api a) {
                // The unset kit flag drops is_kit, while the row before sends it as 0. The dates
                // become start_date and end_date here, whereas the movement filter names its range
                // date_from and date_to, so the two can't share their key names.
                return result(
                    a.stockRegisters().getStockReportItems(std::nullopt, QDate(2026, 3, 1), QDate(2026, 3, 31)));
            },
            "GET", "/v1/stock/reports/items", "start_date=2026-03-01&end_date=2026-03-31" },
    });
}

TEST_F(StockEndpointsTest, ItemsLotsKitsAndMovements)
{
    expectCases({
        { "unmark requested",
            [](Api a) {
                // The flag is written even when false, because the same path serves both marking
                // and unmarking. Leaving it out would make the two requests look alike.
                return result(a.stock().markStockItemsRequested({ "i1", "i2" }, false));
            },
            "POST", "/v1/stock/items/requested", "", R"({"item_ids":["i1","i2"],"requested":false})" },
        { "send to a unit without a lot",
            [](Api a) {
                // The third field, nullopt here, is the lot. It leaves no key, and the quantity
                // keeps its fraction: 2.5 goes out as 2.5 and is not rounded to a whole unit.
                return result(a.stock().sendStockToUnit("i1", { "u2", 2.5, std::nullopt, "Reposição" }));
            },
            "POST", "/v1/stock/items/i1/send-to-unit", "",
            R"({"destination_unit_id":"u2","quantity":2.5,"reason":"Reposição"})" },
        { "deletion request without lots",
            [](Api a) { return result(a.stock().createStockDeletionRequest("i1", {}, std::nullopt, "Vencido")); },
            "POST", "/v1/stock/items/i1/deletion-requests", "", R"({"reason":"Vencido"})" },
        { "deletion request of lots and kit content",
            [](Api a) {
                // The kit content is passed as a ready JSON value and lands unchanged under
                // kit_content. In the row above, an empty lot list and an unset content both
                // vanish, so that request carries the reason alone.
                return result(
                    a.stock().createStockDeletionRequest("i1", { "l1" }, QJsonValue(QJsonArray { "i9" }), "Quebra"));
            },
            "POST", "/v1/stock/items/i1/deletion-requests", "",
            R"({"lot_ids":["l1"],"kit_content":["i9"],"reason":"Quebra"})" },
        { "approve deletion", [](Api a) { return result(a.stock().approveStockDeletionRequest("d1")); }, "POST",
            "/v1/stock/deletion-requests/d1/approve" },
        { "lots: both flags false, no query", [](Api a) { return result(a.stock().getStockLots("i1")); }, "GET",
            "/v1/stock/items/i1/lots" },
        { "lots for deduction", [](Api a) { return result(a.stock().getStockLots("i1", false, true)); }, "GET",
            "/v1/stock/items/i1/lots", "for_deduction=1" },
        { "lots with pending", [](Api a) { return result(a.stock().getStockLots("i1", true, true)); }, "GET",
            "/v1/stock/items/i1/lots", "include_pending=1&for_deduction=1" },
        { "update lot", [](Api a) { return result(a.stock().updateStockLot("i1", "l1", stockMap)); }, "PUT",
            "/v1/stock/items/i1/lots/l1", "", stockMap },
        { "kit components for execution", [](Api a) { return result(a.stock().getStockKitComponents("k1", true)); },
            "GET", "/v1/stock/items/k1/kit-components", "for_execution=1" },
        { "delete kit component", [](Api a) { return result(a.stock().deleteStockKitComponent("k1", "c3")); }, "DELETE",
            "/v1/stock/items/k1/kit-components/c3" },
        { "movements of one item", [](Api a) { return result(a.stock().getStockMovements("i1")); }, "GET",
            "/v1/stock/movements", "item_id=i1" },
        { "movements with filters",
            [](Api a) {
                // The filter's item list becomes a repeated item_ids[] key, while
                // getStockMovements, which takes one id, sends a plain item_id to the same path.
                // Both forms must be kept.
                StockMovementFilter filter;
                filter.itemIds = { "i1", "i2" };
                filter.type = "out";
                filter.dateFrom = QDate(2026, 3, 1);
                filter.dateTo = QDate(2026, 3, 31);
                return result(a.stock().getStockMovementsData(filter));
            },
            "GET", "/v1/stock/movements",
            "item_ids[]=i1&item_ids[]=i2&type=out&date_from=2026-03-01&date_to=2026-03-31" },
        { "movements pdf: list keys get their brackets once",
            [](Api a) {
                // The filter arrives as a loose JSON object whose array keys may or may not
                // already end in brackets: item_ids gains them and location_ids[] is left as it
                // is, not doubled. QJsonObject keeps its keys sorted, so type comes after the
                // lists although it is written first here. The view is a separate argument and is
                // added last.
                return result(a.stock().getStockMovementsPdf(
                    QJsonObject { { "type", "out" }, { "item_ids", QJsonArray { "i1", "i2" } },
                        { "location_ids[]", QJsonArray { "l1" } } },
                    "detailed"));
            },
            "GET", "/v1/stock/movements/pdf", "item_ids[]=i1&item_ids[]=i2&location_ids[]=l1&type=out&view=detailed" },
    });
    // No answers are set, so these rows show each call's fallback: a ready-made message, an empty
    // list, or a shape error. Lots differ from suppliers and movements in that a reply without
    // them is an error and not an empty stock.
    expectCases({
        { .name = "no message is ready",
            .call = [](Api a) { return result(a.stock().markStockItemsRequested({ "i1" })); },
            .gives = returns("Pronto.") },
        { .name = "no suppliers is an empty list",
            .call = [](Api a) { return result(a.stock().getStockItemSuppliers("i1")); },
            .gives = returns(QJsonArray()) },
        { .name = "lots missing fail",
            .call = [](Api a) { return result(a.stock().getStockLots("i1")); },
            .gives = failsWithShapeError() },
        { .name = "no movements is an empty list",
            .call = [](Api a) { return result(a.stock().getStockMovements("i1")); },
            .gives = returns(QJsonArray()) },
    });
}

// getAllStockItems joins the pages into one list. It goes on until the reported last page is
// reached, a page comes back empty, or no last page is given; the three cases each end on a
// different one of these conditions.
TEST_F(StockEndpointsTest, AllItemsAreFetchedPageByPage)
{
    struct Case
    {
        const char* what;
        QList<QJsonObject> pages;
        qsizetype items;
        // The number of requests is checked apart from the number of items, since a loop that
        // asked for one page too many could still return the right list.
        int requests;
    };
    // The first case adds up 3 pages of 200 to 600 items in 3 requests. The second claims 5 pages
    // but its page 2 is empty, so the loop ends after 2 requests with 200 items. The third has no
    // last_page, so a full page alone is no reason to ask for another.
    const Case cases[] = {
        { "three full pages", { stockPage(1, 200, 3), stockPage(201, 200, 3), stockPage(401, 200, 3) }, 600, 3 },
        { "an empty page stops early", { stockPage(1, 200, 5), stockPage(201, 0, 5) }, 200, 2 },
        { "no last page: one page", { stockPage(1, 200, 0) }, 200, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are cleared for each case: the old route would still answer from the previous
        // case's pages, and old requests would be added to the count checked below.
        service().clearRoutes();
        service().clearRequests();
        // The route holds `c` by reference, which is valid because the cases array lives until the
        // test ends.
        service().on("GET", QStringLiteral("/v1/stock/items"), [&c](const RecordedRequest& request) {
            // Pages count from 1 and the list from 0, hence page - 1. A request beyond the
            // prepared pages gets an empty object, so one page too many shows up as a wrong
            // request count instead of an index out of range.
            const qsizetype page = request.queryValue("page").toLongLong();
            return FakeAnswer::json(page <= c.pages.size() ? c.pages.at(page - 1) : QJsonObject {});
        });
        // The arguments are the kit flag and the exclusion of hidden categories, seen in the query
        // as is_kit=0 and exclude_hidden_categories=1. Both must be repeated on every page, or
        // later pages would be drawn from a different selection.
        const JsonList items = waitForTask(api().stock().getAllStockItems(false, true));
        EXPECT_EQ(items.size(), c.items);
        // This one is an ASSERT because the loop below indexes the requests up to c.requests; with
        // fewer recorded, it would read past the end.
        ASSERT_EQ(int(service().requests().size()), c.requests);
        for (int i = 0; i < c.requests; ++i)
            EXPECT_EQ(queryText(service().requests().at(i)),
                "exclude_hidden_categories=1&is_kit=0&page=" + std::to_string(i + 1) + "&per_page=200");
    }

    // Entries that are not objects are skipped: of 1, the object with id "9" and "x", just the
    // object is kept. One odd entry therefore does not fail the whole list.
    answerAll(FakeAnswer::json(QJsonObject { { "items", QJsonArray { 1, QJsonObject { { "id", "9" } }, "x" } } }));
    const JsonList kept = waitForTask(api().stock().getAllStockItems());
    // Stops the test when the size is wrong, as first() on an empty list is not allowed.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value("id").toString(), QStringLiteral("9"));
}

TEST_F(StockEndpointsTest, RegistersTemplatesAndAssistant)
{
    // The optional id decides how a template is saved: nullopt posts to the collection, and "t1"
    // puts to that template's path. Likewise, deleting a place sends a body only when a second
    // place is named to take over, and a question carries conversation_id only when it continues a
    // conversation.
    expectCases({
        { "places", [](Api a) { return result(a.stockRegisters().getStockPhysicalLocations()); }, "GET",
            "/v1/stock/physical-locations" },
        { "default location through update",
            [](Api a) {
                // There is no separate call for choosing the default location; the flag goes
                // through the ordinary update, and the body holds just the keys given.
                return result(a.stockRegisters().updateStockLocation("l1", { { "is_default", true } }));
            },
            "PUT", "/v1/stock/locations/l1", "", R"({"is_default":true})" },
        { "delete a place without a body",
            [](Api a) { return result(a.stockRegisters().deleteStockPhysicalLocation("p1")); }, "DELETE",
            "/v1/stock/physical-locations/p1" },
        { "delete a place into another",
            [](Api a) { return result(a.stockRegisters().deleteStockPhysicalLocation("p1", QString("p2"))); }, "DELETE",
            "/v1/stock/physical-locations/p1", "", R"({"merge_into":"p2"})" },
        { "alert rules", [](Api a) { return result(a.stockRegisters().updateStockAlertRules(stockMap)); }, "PUT",
            "/v1/stock/alert-rules", "", stockMap },
        { "new template", [](Api a) { return result(a.stockRegisters().saveStockTemplate(std::nullopt, stockMap)); },
            "POST", "/v1/stock/templates", "", stockMap },
        { "changed template", [](Api a) { return result(a.stockRegisters().saveStockTemplate("t1", stockMap)); }, "PUT",
            "/v1/stock/templates/t1", "", stockMap },
        { "question in a new conversation", [](Api a) { return result(a.stockAssistant().askStockAi("O que falta?")); },
            "POST", "/v1/stock/ai/ask", "", R"({"question":"O que falta?"})" },
        { "question in a conversation",
            [](Api a) { return result(a.stockAssistant().askStockAi("E luvas?", QString("cv1"))); }, "POST",
            "/v1/stock/ai/ask", "", R"({"question":"E luvas?","conversation_id":"cv1"})" },
        { "delete a conversation", [](Api a) { return result(a.stockAssistant().deleteStockAiConversation("cv1")); },
            "DELETE", "/v1/stock/ai/conversations/cv1" },
    });
    // Saving returns the number of affected procedures. The count arrives as a JSON number, so 2.0
    // is read as 2, and a reply without it gives 0 instead of failing.
    const EndpointCall saved = [](Api a) { return result(a.stockRegisters().saveStockTemplate("t1", stockMap)); };
    // Used against three replies, because the messages lie two levels deep. A conversation without
    // messages gives an empty list, but a reply without the conversation itself is a shape error,
    // so an empty chat and a bad reply stay distinct.
    const EndpointCall conversation = [](Api a) { return result(a.stockAssistant().getStockAiConversation("cv1")); };
    // The same object stands in the reply and in the expected result, so the row proves that a
    // message comes through with its role and content unchanged.
    const QJsonObject message { { "role", "assistant" }, { "content", "Repor luvas." } };
    expectCases({
        { .name = "no affected count is 0", .call = saved, .gives = returns(0) },
        { .name = "affected count",
            .call = saved,
            .answer = FakeAnswer::json(QJsonObject { { "affected_procedures", 2.0 } }),
            .gives = returns(2) },
        { .name = "no templates is an empty list",
            .call = [](Api a) { return result(a.stockRegisters().getStockTemplates()); },
            .gives = returns(QJsonArray()) },
        { .name = "units missing fail",
            .call = [](Api a) { return result(a.stockRegisters().getStockUnits()); },
            .gives = failsWithShapeError() },
        { .name = "a conversation without messages",
            .call = conversation,
            .answer = FakeAnswer::json(QJsonObject { { "conversation", QJsonObject { { "id", "cv1" } } } }),
            .gives = returns(QJsonArray()) },
        { .name = "messages of a conversation",
            .call = conversation,
            .answer = FakeAnswer::json(
                QJsonObject { { "conversation", QJsonObject { { "messages", QJsonArray { message } } } } }),
            .gives = returns(QJsonArray { message }) },
        { .name = "no conversation fails", .call = conversation, .gives = failsWithShapeError() },
        { .name = "no insights is an empty list",
            .call = [](Api a) { return result(a.stockAssistant().getStockInsights()); },
            .gives = returns(QJsonArray()) },
        { .name = "nothing read from an invoice",
            .call =
                [](Api a) {
                    // When the reply holds nothing read from the file, the caller gets an empty
                    // object and not an error, so it must check for the fields it needs before
                    // using them.
                    return result(a.stockAssistant().scanStockInvoice({ "xml", "nf.xml" }));
                },
            .gives = returns(QJsonObject {}) },
    });
}
