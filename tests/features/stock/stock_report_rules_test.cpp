// The stock report's rules without widgets: its period, local filters, options, figures and lot lines, and
// the texts its exports write.

#include "features/stock/models/stock_report_csv.h"
#include "features/stock/models/stock_report_json.h"
#include "features/stock/models/stock_report_rules.h"
#include "features/stock/services/stock_report_pdf.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Without a label the "label" key is absent rather than empty, which is what lets a case check
// that an option falls back to showing the tag's key.
QJsonObject tag(const QString& key, const QString& label = {})
{
    QJsonObject value { { "key", key } };
    if (!label.isEmpty())
        value.insert("label", label);
    return value;
}

// Collects the option texts alone, in list order, so a whole option list can be compared at once.
// The values behind the labels need their own checks, as at the end of the options test.
QStringList labels(const QList<AppSelectOption>& options)
{
    QStringList texts;
    for (const AppSelectOption& option : options)
        texts.append(option.label);
    return texts;
}

// Splits at every line feed and knows nothing of quoting, so a cell that itself held a line feed
// would come back as two lines. The quoting cases therefore use a semicolon, a quote or a carriage
// return.
QStringList csvLines(const StockReportExportSelection& selection)
{
    const QString csv = buildStockReportCsv(selection);
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. The
    // first character is dropped below even when this check fails, so the header would then lose a
    // letter.
    EXPECT_TRUE(csv.startsWith(QChar(0xFEFF)));
    return csv.mid(1).split(u'\n');
}

} // namespace

// A number of days makes a range that ends now and starts the same time of day that many dates
// earlier: 30 days before 16 December 11:30 is 16 November 11:30. Without a number of days, the
// chosen dates become midnight at the offset of `now`, and a date not chosen leaves its side open.
TEST(StockReportRules, PeriodRangeCountsCalendarDaysFromTheClinicsToday)
{
    const QTimeZone berlin("Europe/Berlin");
    // The zone comes from the system's time zone data. Where it is missing, the daylight-saving
    // case could not mean anything, so the test stops here.
    ASSERT_TRUE(berlin.isValid());
    struct Case
    {
        const char* name;
        StockReportPeriod period;
        QDateTime now;
        std::optional<QDateTime> start;
        // Empty means an open bound. In "both bounds" the end is the first moment of 10 December,
        // not its last.
        std::optional<QDateTime> end;
    };
    const QDateTime clinic(QDate(2026, 12, 16), QTime(11, 30), Qt::OffsetFromUTC, -3 * 3600);
    // Berlin is at +02:00 on 5 April and at +01:00 on 6 March, so 10:00 to 10:00 over these 30
    // dates is 719 hours rather than 720.
    const QDateTime afterDst(QDate(2026, 4, 5), QTime(10, 0), berlin);
    const std::vector<Case> cases {
        { "30 days", { 30 }, clinic, QDateTime(QDate(2026, 11, 16), QTime(11, 30), Qt::OffsetFromUTC, -3 * 3600),
            clinic },
        { "90 days over a year end", { 90 }, clinic,
            QDateTime(QDate(2026, 9, 17), QTime(11, 30), Qt::OffsetFromUTC, -3 * 3600), clinic },
        // 30 × 24 hours back would land at 09:00: the clock changed on 29 March.
        { "across a daylight-saving change", { 30 }, afterDst, QDateTime(QDate(2026, 3, 6), QTime(10, 0), berlin),
            afterDst },
        { "only the start", { std::nullopt, QDate(2026, 12, 1), std::nullopt }, clinic,
            QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600), std::nullopt },
        { "both bounds", { std::nullopt, QDate(2026, 12, 1), QDate(2026, 12, 10) }, clinic,
            QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600),
            QDateTime(QDate(2026, 12, 10), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600) },
        { "a custom range still empty", { std::nullopt }, clinic, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const StockReportRange range = stockReportRange(c.period, c.now);
        // Presence is compared before the values, so a missing or unexpected bound is reported
        // here, and the guards below keep an empty optional from being dereferenced.
        EXPECT_EQ(range.start.has_value(), c.start.has_value()) << c.name;
        EXPECT_EQ(range.end.has_value(), c.end.has_value()) << c.name;
        if (range.start && c.start) {
            // QDateTime's equality compares instants, so 10:00 at +01:00 would equal 11:00 at
            // +02:00. Comparing date, time and offset one by one also pins the clock reading the
            // clinic sees.
            EXPECT_EQ(range.start->date(), c.start->date()) << c.name;
            EXPECT_EQ(range.start->time(), c.start->time()) << c.name;
            EXPECT_EQ(range.start->offsetFromUtc(), c.start->offsetFromUtc()) << c.name;
        }
        if (range.end && c.end) {
            EXPECT_EQ(*range.end, *c.end) << c.name;
        }
    }
}

// Filters combine with "and", and an unset filter lets every item through. The items differ on
// purpose in how they state the same thing: location ids as number or text, and expiry tags that
// are missing, blank or "none".
TEST(StockReportRules, FiltersKeepTheServicesOrderAndReadMissingExpiryAsNone)
{
    const JsonList items { QJsonObject { { "id", "a" }, { "category", "Descartáveis" }, { "location_id", 1 },
                               { "quantity_tag", tag("critical") }, { "expiry_tag", tag("expired") } },
        QJsonObject { { "id", "b" }, { "category", "Descartáveis" }, { "location_id", "2" } },
        QJsonObject { { "id", "c" }, { "category", "Anestésicos" }, { "location_id", "1" },
            { "quantity_tag", tag("normal") }, { "expiry_tag", tag("") } },
        QJsonObject { { "id", "d" }, { "expiry_tag", tag("none") }, { "quantity_tag", QJsonObject {} } } };
    // Joining the ids in the order returned lets one comparison check both which items were kept
    // and that they were not reordered.
    const auto ids = [&items](const StockReportFilters& filters) {
        QStringList kept;
        for (const QJsonObject& item : filterStockReportItems(items, filters))
            kept.append(item.value(u"id").toString());
        return kept.join(u',');
    };
    EXPECT_EQ(ids({}), u"a,b,c,d");
    EXPECT_EQ(ids({ .category = QStringLiteral("Descartáveis") }), u"a,b");
    EXPECT_EQ(ids({ .locationId = QStringLiteral("1") }), u"a,c") << "a numeric id matches its text";
    EXPECT_EQ(ids({ .quantityTag = QStringLiteral("critical") }), u"a");
    EXPECT_EQ(ids({ .expiryTag = QStringLiteral("none") }), u"b,c,d") << "absent, empty and \"none\" keys";
    // The category alone keeps a and b, the expiry alone b, c and d; only b passes both.
    EXPECT_EQ(ids({ .category = QStringLiteral("Descartáveis"), .expiryTag = QStringLiteral("none") }), u"b");
    EXPECT_FALSE(StockReportFilters {}.any());
    // Asking for items without expiry is a filter like the others, so "none" must not be taken for
    // an unset one.
    EXPECT_TRUE(StockReportFilters { .expiryTag = QStringLiteral("none") }.any());
}

// Each list opens with the entry that clears its filter. The tag quantity_5 is met first but
// listed last, so status options do not follow the items' order, and of its two labels the later,
// "Pouco", wins. Expiry options run from expired through 7 and 30 days, where plain text order
// would put 30 before 7. "Vencido" is offered even for an empty report, and an item's own label,
// "Venceu", replaces it; "Sem validade" needs an item without expiry.
TEST(StockReportRules, StatusAndExpiryOptionsInTheirOrder)
{
    struct Case
    {
        const char* name;
        JsonList items;
        QStringList status;
        QStringList expiry;
    };
    const std::vector<Case> cases {
        { "an empty report", {}, { "Todos os status" }, { "Todas as validades", "Vencido" } },
        { "tags of several items",
            { QJsonObject {
                  { "quantity_tag", tag("quantity_5", "Baixo") }, { "expiry_tag", tag("expiring_30", "30 d") } },
                QJsonObject { { "quantity_tag", tag("normal", "Normal") }, { "expiry_tag", tag("expiring_7", "7 d") } },
                QJsonObject { { "quantity_tag", tag("critical", "Crítico") },
                    { "expiry_tag", tag("expiring_soon", "Em breve") } },
                QJsonObject {
                    { "quantity_tag", tag("quantity_5", "Pouco") }, { "expiry_tag", tag("expired", "Venceu") } },
                QJsonObject { { "expiry_tag", tag("none") } } },
            { "Todos os status", "Crítico", "Normal", "Pouco" },
            { "Todas as validades", "Venceu", "7 d", "30 d", "Em breve", "Sem validade" } },
        { "a tag without label shows its key", { QJsonObject { { "quantity_tag", tag("odd") } } },
            { "Todos os status", "odd" }, { "Todas as validades", "Vencido", "Sem validade" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labels(stockReportStatusOptions(c.items)), c.status) << c.name;
        EXPECT_EQ(labels(stockReportExpiryOptions(c.items)), c.expiry) << c.name;
    }
    // An item with no tags at all is enough to bring in the "none" option, which then comes last.
    const QList<AppSelectOption> expiry = stockReportExpiryOptions({ QJsonObject {} });
    EXPECT_FALSE(expiry.first().value.isValid()) << "the first option is no filter";
    EXPECT_EQ(expiry.last().value.toString(), u"none");
}

// The counts and the sum come from the filtered items, while the loaded ones decide whether the
// total may be shown.
TEST(StockReportRules, FiguresOfTheFilteredItems)
{
    const QJsonObject critical { { "quantity_tag", tag("critical") }, { "total_value", 0.125 } };
    // A value may arrive as text with a decimal comma. Added to 0.125 it makes 1234.625, which
    // rounds to 1.234,63; rounding halves to the even digit would give 1.234,62.
    const QJsonObject plain { { "total_value", "1234,5" } };
    // One such item among the loaded ones masks the total as "****", even when the filters drop
    // it. Only the total is masked: the item count stays at 1 and the critical count at 0.
    const QJsonObject hidden { { "costs_hidden", true }, { "total_value", 10 } };
    struct Case
    {
        const char* name;
        JsonList filtered;
        JsonList loaded;
        StockReportKpis expected;
    };
    const std::vector<Case> cases {
        { "empty", {}, {}, { "0", "0", QStringLiteral("R$\u00a00,00") } },
        { "sum to the cent, half away from zero", { critical, plain }, { critical, plain },
            { "2", "1", QStringLiteral("R$\u00a01.234,63") } },
        { "a hidden item filtered out still hides the total", { plain }, { plain, hidden }, { "1", "0", "****" } },
    };
    for (const Case& c : cases) {
        const StockReportKpis kpis = stockReportKpis(c.filtered, c.loaded);
        EXPECT_EQ(kpis.items, c.expected.items) << c.name;
        EXPECT_EQ(kpis.critical, c.expected.critical) << c.name;
        EXPECT_EQ(kpis.totalValue, c.expected.totalValue) << c.name;
    }
}

// Covers the texts of one item's panel and of its lots: which quantity wins, how many decimals
// each figure keeps, and what stands in for absent data.
TEST(StockReportRules, MetricsAndLotLines)
{
    const JsonList units { QJsonObject { { "abbreviation", "cx" }, { "name", "Caixa" } } };
    // Quantities keep up to three decimals, so 0.0625 becomes 0,063, and the average cost keeps
    // six. The unit shows as its abbreviation beside a quantity, but as its name in lower case,
    // looked up in `units`, beside a cost. The nearest double to 7.005 lies just below it, yet the
    // total must read 7,01, so rounding cannot simply go by the stored binary value.
    const StockReportMetrics metrics = stockReportMetrics(
        QJsonObject { { "unit", "cx" }, { "location_quantity", 0 }, { "current_quantity", 9 }, { "total_value", 7.005 },
            { "period",
                QJsonObject { { "in_quantity", "2,5" }, { "out_quantity", 3.0 }, { "weekly_usage", 0.0625 },
                    { "avg_unit_cost", 0.123456 } } } },
        units);
    EXPECT_EQ(metrics.current, u"0 cx") << "a location quantity of 0 wins";
    EXPECT_EQ(metrics.entries, u"2,5");
    EXPECT_EQ(metrics.exits, u"3");
    EXPECT_EQ(metrics.weeklyUsage, u"0,063");
    EXPECT_EQ(metrics.averageCost, QStringLiteral("R$\u00a00,123456 / caixa"));
    EXPECT_EQ(metrics.total, QStringLiteral("R$\u00a07,01"));
    // With nothing but the hidden flag, the unit falls back to "un", quantities to 0 and the
    // average cost to a dash.
    const StockReportMetrics bare = stockReportMetrics(QJsonObject { { "costs_hidden", true } }, units);
    EXPECT_EQ(bare.current, u"0 un");
    EXPECT_EQ(bare.entries, u"0");
    EXPECT_EQ(bare.averageCost, u"—");
    EXPECT_EQ(bare.total, u"****") << "a hidden cost is hidden per item too";

    // 0.0004 becomes 0 at three decimals and is dropped, as is -2. For the lots that remain, a
    // blank batch number or a missing expiry gets its own text, whereas a missing place, brand or
    // supplier is simply skipped. The unit is the one passed in, not read from the lot.
    const QStringList lines = stockReportLotLines(
        { QJsonObject { { "quantity", 0.0004 } }, QJsonObject { { "quantity", -2 } },
            QJsonObject { { "quantity", "1,5" }, { "batch_number", " L7 " }, { "expiry_date", "2027-03-01" },
                { "location", QJsonObject { { "name", "Almoxarifado" } } },
                { "physical_location", QJsonObject { { "name", "Gaveta" } } }, { "brand", "Marca X" },
                { "supplier", "Dental Sul" } },
            QJsonObject { { "quantity", 2 }, { "batch_number", "  " } } },
        QStringLiteral("cx"));
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("1,5 cx · Lote L7 · Val: 01/03/2027 · Almoxarifado · Gaveta · Marca: Marca X · "
                                     "Fornecedor: Dental Sul"),
            QStringLiteral("2 cx · Sem lote · Sem validade") }))
        << "lots at 0 after rounding and below are left out";
}

// Each case exports a single item and compares its entire row, so a value that lands in a second
// column fails as well as one formatted wrongly.
TEST(StockReportCsv, CellsOfEachFormat)
{
    StockReportExportSelection selection;
    selection.periodDays = 60;
    struct Case
    {
        const char* name;
        QJsonObject item;
        // Zero-based position in the row; it has to follow any change to the order of the export's
        // columns.
        int column;
        QString expected;
    };
    // Quantities drop needless decimals, costs keep two to six, and prices and totals exactly two.
    // An absent quantity leaves its cell blank, as the other rows show, while text that is no
    // number gives 0. The late instant, 23:30 at -03:00, is already 2 March in UTC, so converting
    // it would move the date.
    const std::vector<Case> cases {
        { "a semicolon is quoted", { { "name", "Soro; 500 ml" } }, 2, "\"Soro; 500 ml\"" },
        { "a quote is doubled inside quotes", { { "name", "Luva \"M\"" } }, 2, "\"Luva \"\"M\"\"\"" },
        { "a lone carriage return is quoted too", { { "name", "Soro\r500" } }, 2, "\"Soro\r500\"" },
        { "a number in plain form", { { "sku", 42 } }, 0, "42" },
        { "a long numeric code in plain form", { { "barcode", 7891234567890.0 } }, 1, "7891234567890" },
        { "a round number in plain form", { { "sku", 1000000 } }, 0, "1000000" },
        { "text is trimmed", { { "brand", "  Marca  " } }, 8, "Marca" },
        { "a formula is neutralised", { { "name", "=1+1" } }, 2, "'=1+1" },
        { "relation name", { { "location", QJsonObject { { "name", " Almoxarifado " } } } }, 5, "Almoxarifado" },
        { "a location quantity of 0 wins", { { "location_quantity", 0 }, { "current_quantity", 5 } }, 9, "0" },
        { "current quantity when absent", { { "current_quantity", 2.5 } }, 9, "2,5" },
        { "a whole quantity has no decimals", { { "min_quantity", 3.0 } }, 10, "3" },
        { "a quantity that is no number", { { "max_quantity", "muito" } }, 11, "0" },
        { "unit cost with six decimals", { { "effective_unit_cost", 0.123456 } }, 12, "0,123456" },
        { "unit cost with two decimals", { { "effective_unit_cost", 2 } }, 12, "2,00" },
        { "sale price without grouping nor sign", { { "sale_price", 1234.5 } }, 14, "1234,50" },
        { "a total to the cent", { { "total_value", 0.125 } }, 13, "0,13" },
        { "an absent total", {}, 13, "" },
        { "a calendar date", { { "nearest_expiry", "2025-03-01" } }, 16, "01/03/2025" },
        { "a late instant keeps its written day", { { "nearest_expiry", "2025-03-01T23:30:00-03:00" } }, 16,
            "01/03/2025" },
        { "an unreadable date", { { "nearest_expiry", "amanhã" } }, 16, "" },
        { "the period's entries", { { "period", QJsonObject { { "in_quantity", 4 } } } }, 17, "4" },
        { "the weekly usage", { { "period", QJsonObject { { "weekly_usage", 1.25 } } } }, 19, "1,25" },
    };
    for (const Case& c : cases) {
        selection.reportItems = { c.item };
        const QStringList lines = csvLines(selection);
        // The header and one row. Stopping here on any other count keeps the row access below
        // within the list.
        ASSERT_EQ(lines.size(), 2) << c.name;
        // Each case fills one column; the others stay empty.
        QStringList cells(20);
        // The expected text already includes its quotes, because the cells are joined without any
        // further escaping.
        cells[c.column] = c.expected;
        EXPECT_EQ(lines[1], cells.join(u';')) << c.name;
    }
}

// An export without items still has its header, whose two period titles quote the selection's
// `periodDays`, here 45.
TEST(StockReportCsv, HeaderCarriesTheRepliesPeriodDays)
{
    StockReportExportSelection selection;
    selection.periodDays = 45;
    const QString csv = buildStockReportCsv(selection);
    // A closing line feed would make the split below yield an extra empty line.
    EXPECT_FALSE(csv.endsWith(u'\n'));
    const QStringList lines = csvLines(selection);
    ASSERT_EQ(lines.size(), 1) << "the byte-order mark and the header only";
    const QStringList titles = lines[0].split(u';');
    // The same width as the rows in the cell test; header and rows must grow together.
    ASSERT_EQ(titles.size(), 20);
    EXPECT_EQ(titles[0], u"Código interno");
    EXPECT_EQ(titles[17], u"Entradas (45 dias)");
    EXPECT_EQ(titles[18], u"Saídas (45 dias)");
    EXPECT_EQ(titles[19], u"Uso médio semanal");
}

// The first half exports a selection with almost nothing set, the second one with filters, a
// summary and a start, to show what turns from null into a value.
TEST(StockReportJson, KeysInOrderWithNullsAndTheClinicsOffset)
{
    // The odd 250 milliseconds show that the written time keeps them, along with the clinic's own
    // offset instead of a change to UTC.
    const QDateTime exported(QDate(2026, 12, 16), QTime(11, 30, 5, 250), Qt::OffsetFromUTC, -3 * 3600);
    StockReportExportSelection selection;
    selection.periodDays = 30;
    selection.reportItems = { QJsonObject { { "id", "si1" }, { "name", "Luva" }, { "extra", QJsonArray { 1, 2 } } } };
    const StockReportJsonPayload empty = buildStockReportJsonPayload(exported, false, selection);
    QStringList keys;
    // The order has to be read from the payload itself, because QJsonObject sorts its keys and
    // parsing the text back would lose it.
    for (const auto& [key, value] : empty)
        keys.append(key);
    EXPECT_EQ(keys, QStringList({ "exported_at", "tab", "period_days", "period", "filters", "summary", "items" }));
    const QString text = stockReportJsonText(empty);
    const QJsonObject read = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(read.value("exported_at").toString(), u"2026-12-16T11:30:05.250-03:00");
    EXPECT_EQ(read.value("tab").toString(), u"supplies");
    EXPECT_EQ(read.value("period_days").toInt(), 30);
    // In Qt a missing key reads as undefined, for which isNull() is false. These checks therefore
    // demand that the key is written with an explicit null.
    EXPECT_TRUE(read.value("summary").isNull());
    EXPECT_TRUE(read.value("period").toObject().value("start").isNull());
    for (const char* filter : { "category", "location_id", "quantity_tag", "expiry_tag" })
        EXPECT_TRUE(read.value("filters").toObject().value(filter).isNull()) << filter;
    EXPECT_EQ(read.value("items").toArray().first().toObject(), selection.reportItems.first())
        << "as the service gave it";
    EXPECT_TRUE(text.startsWith("{\n  \"exported_at\": ")) << text.left(60).toStdString();
    // "extra" leads because the item is a QJsonObject, with its keys sorted; only the top level
    // keeps the order checked above.
    EXPECT_TRUE(text.contains("\n  \"items\": [\n    {\n      \"extra\": [")) << "two spaces a level";

    selection.reportSummary = QJsonObject { { "total_items", 1 } };
    selection.categoryName = QStringLiteral("Descartáveis");
    selection.expiryTag = QStringLiteral("none");
    // A start without an end is a valid selection, and midnight is still written in full, with
    // milliseconds and offset.
    selection.periodStart = QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600);
    const QJsonObject filled
        = QJsonDocument::fromJson(stockReportJsonText(buildStockReportJsonPayload(exported, true, selection)).toUtf8())
              .object();
    EXPECT_EQ(filled.value("tab").toString(), u"kits");
    EXPECT_EQ(filled.value("summary").toObject().value("total_items").toInt(), 1);
    EXPECT_EQ(filled.value("filters").toObject().value("category").toString(), u"Descartáveis");
    EXPECT_EQ(filled.value("filters").toObject().value("expiry_tag").toString(), u"none");
    EXPECT_EQ(filled.value("period").toObject().value("start").toString(), u"2026-12-01T00:00:00.000-03:00");
}

// The report filter takes a single tag of each kind, the list filter a list of them: unset must
// give an empty list, not a list holding an empty text, and a set one a list of exactly one.
TEST(StockReportPdf, QueryNamesOnlyTheFiltersSet)
{
    StockReportExportSelection selection;
    const StockListFilter none = stockReportPdfFilter(false, selection);
    EXPECT_EQ(none.isKit, false);
    EXPECT_FALSE(none.category || none.locationId);
    EXPECT_TRUE(none.quantityTags.isEmpty() && none.expiryTags.isEmpty());
    selection.categoryName = QStringLiteral("Kits");
    selection.locationId = QStringLiteral("sl1");
    selection.quantityTag = QStringLiteral("critical");
    selection.expiryTag = QStringLiteral("expired");
    const StockListFilter all = stockReportPdfFilter(true, selection);
    EXPECT_EQ(all.isKit, true);
    EXPECT_EQ(all.category, u"Kits");
    EXPECT_EQ(all.locationId, u"sl1");
    EXPECT_EQ(all.quantityTags, QStringList { "critical" });
    EXPECT_EQ(all.expiryTags, QStringList { "expired" });
}
