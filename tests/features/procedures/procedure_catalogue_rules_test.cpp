// The catalogue's pure rules: page arithmetic, the order of a column with missing values and of a long
// catalogue, its first page picked alone, and the colour of a procedure's dot.

#include "features/procedures/models/procedure_catalogue_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

// The last page is the count divided by 50, rounded up, and at least 1 for an empty list. A stored
// page outside that span is pulled to the nearer end: 3 of 80 rows draws page 2, and 0 of 120
// draws page 1.
TEST(ProcedureCatalogueRules, PagesHoldFiftyAndTheDrawnPageStaysWithinThem)
{
    const struct
    {
        qsizetype count;
        int storedPage;
        int last;
        int drawn;
        const char* range;
    } cases[] = {
        { 0, 1, 1, 1, nullptr },
        { 50, 1, 1, 1, "Mostrando 1–50 de 50" },
        { 51, 2, 2, 2, "Mostrando 51–51 de 51" },
        { 80, 3, 2, 2, "Mostrando 51–80 de 80" },
        { 120, 0, 3, 1, "Mostrando 1–50 de 120" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(procedureLastPage(c.count), c.last) << c.count;
        EXPECT_EQ(procedureDrawnPage(c.storedPage, c.count), c.drawn) << c.count;
        // An empty list has no range to compare, so its row carries a null pointer.
        if (c.range) {
            // The stored page goes in unclamped, so the text must clamp it too: page 3 of 80 rows
            // still reads 51–80.
            EXPECT_EQ(procedureRangeText(c.storedPage, c.count), QString::fromUtf8(c.range)) << c.count;
        }
    }
    // Ids run from 0 to 50, so page 2 holds just the record with id 50.
    JsonList many;
    for (int n = 0; n < 51; ++n)
        many.append(QJsonObject { { "id", n } });
    EXPECT_EQ(procedurePageOf(many, 2).size(), 1);
    EXPECT_EQ(procedurePageOf(many, 9).front().value(u"id").toInt(), 50) << "past the end: the last page";
}

TEST(ProcedureCatalogueRules, APriceMissingSortsLastAscendingAndFirstDescending)
{
    // The prices 90 and 500 tell numeric order from text order, in which "500" would come before
    // "90".
    const JsonList procedures { QJsonObject { { "label", "b" }, { "total_price_cents", 500 } },
        QJsonObject { { "label", "none" } }, QJsonObject { { "label", "a" }, { "total_price_cents", 90 } } };
    const auto labels = [](const JsonList& list) {
        QStringList names;
        for (const QJsonObject& procedure : list)
            names.append(procedure.value(u"label").toString());
        return names;
    };
    EXPECT_EQ(labels(sortedProcedures(procedures, QStringLiteral("price"), true)), (QStringList { "a", "b", "none" }));
    EXPECT_EQ(labels(sortedProcedures(procedures, QStringLiteral("price"), false)), (QStringList { "none", "b", "a" }));
}

// Thousands of procedures have their keys read in runs: the order must be the whole list's, equal labels
// keeping the answer's order across the runs' seams.
TEST(ProcedureCatalogueRules, ALongCatalogueSortsAsOneList)
{
    // Seven labels over 4500 records give long groups of equals. Prices fall as ids rise, from
    // 4500 at id 0 to 1 at id 4499, so sorting by price upwards must reverse the list.
    JsonList procedures;
    for (int n = 0; n < 4500; ++n)
        procedures.append(QJsonObject {
            { "id", n }, { "label", QStringLiteral("Atividade %1").arg(n % 7) }, { "total_price_cents", 4500 - n } });
    for (const bool ascending : { true, false }) {
        const JsonList sorted = sortedProcedures(procedures, QStringLiteral("label"), ascending);
        ASSERT_EQ(sorted.size(), procedures.size());
        for (qsizetype at = 1; at < sorted.size(); ++at) {
            const QString before = sorted.at(at - 1).value(u"label").toString();
            const QString after = sorted.at(at).value(u"label").toString();
            ASSERT_TRUE(ascending ? before <= after : before >= after) << at;
            // Equal labels keep rising ids in both directions, so a descending sort cannot simply
            // be the ascending one reversed.
            if (before == after) {
                ASSERT_LT(sorted.at(at - 1).value(u"id").toInt(), sorted.at(at).value(u"id").toInt()) << at;
            }
        }
    }
    const JsonList byPrice = sortedProcedures(procedures, QStringLiteral("price"), true);
    EXPECT_EQ(byPrice.front().value(u"id").toInt(), 4499);
    EXPECT_EQ(byPrice.back().value(u"id").toInt(), 0);

    // Prices missing all along the list: last ascending and first descending, in the answer's order, whichever
    // run they were read in.
    JsonList someUnpriced;
    // Prices repeat every 500 ids: 1 and 501 both cost 37. Id 500 has a real price of 0, which
    // must not be taken for a missing one.
    for (int n = 0; n < 4500; ++n) {
        QJsonObject procedure { { "id", n }, { "label", QStringLiteral("Atividade %1").arg(n) } };
        if (n % 11 != 0)
            procedure.insert("total_price_cents", (n * 37) % 500);
        someUnpriced.append(procedure);
    }
    // Every eleventh id from 0 to 4499 lacks a price; the division rounds up to 410.
    const qsizetype unpriced = (4500 + 10) / 11;
    for (const bool ascending : { true, false }) {
        const JsonList sorted = sortedProcedures(someUnpriced, QStringLiteral("price"), ascending);
        ASSERT_EQ(sorted.size(), someUnpriced.size());
        // The unpriced rows form one block, starting at 4500 - 410 = 4090 when ascending and at 0
        // when descending.
        const qsizetype firstUnpriced = ascending ? sorted.size() - unpriced : 0;
        for (qsizetype at = 0; at < sorted.size(); ++at) {
            const QJsonObject& procedure = sorted.at(at);
            const bool priced = procedure.contains(u"total_price_cents");
            ASSERT_EQ(priced, at < firstUnpriced || at >= firstUnpriced + unpriced) << ascending << at;
            if (at == 0)
                continue;
            const QJsonObject& before = sorted.at(at - 1);
            // Two missing prices count as equal too, since both values read as undefined, so the
            // unpriced block is also checked for rising ids.
            const bool samePrice = priced == before.contains(u"total_price_cents")
                && procedure.value(u"total_price_cents") == before.value(u"total_price_cents");
            if (samePrice)
                ASSERT_LT(before.value(u"id").toInt(), procedure.value(u"id").toInt()) << ascending << at;
            else if (priced && before.contains(u"total_price_cents")) {
                // Equal prices were handled above, so "not smaller" here means strictly greater.
                // Neighbours on the edge of the unpriced block are skipped, as toInt would turn
                // the missing price into 0.
                ASSERT_EQ(before.value(u"total_price_cents").toInt() < procedure.value(u"total_price_cents").toInt(),
                    ascending)
                    << at;
            }
        }
    }
}

// The first page is picked without sorting the rest: it must be the whole order's first rows, for every column
// and direction, equal and missing values included, however many runs the keys were read in.
TEST(ProcedureCatalogueRules, TheFirstRowsAreThoseTheWholeOrderStartsWith)
{
    // The differing divisors mix ties and gaps: labels repeat and vary in the case of their first
    // letter, every seventh record lacks a category and every eleventh a price.
    JsonList procedures;
    for (int n = 0; n < 2600; ++n) {
        QJsonObject procedure { { "id", n },
            { "label",
                n % 5 == 0 ? QStringLiteral("atividade %1").arg(n % 13) : QStringLiteral("Atividade %1").arg(n % 13) },
            { "active", n % 3 != 0 }, { "category_names", QJsonArray { QStringLiteral("Sub %1").arg(n % 4) } } };
        if (n % 7 != 0)
            procedure.insert("category_name", QStringLiteral("Categoria %1").arg(n % 6));
        if (n % 11 != 0)
            procedure.insert("total_price_cents", (n * 37) % 400);
        procedures.append(procedure);
    }
    // Ids are unique, so comparing them also exposes a wrong order among rows whose sort keys are
    // equal.
    const auto ids = [](const JsonList& list) {
        QList<int> numbers;
        for (const QJsonObject& procedure : list)
            numbers.append(procedure.value(u"id").toInt());
        return numbers;
    };
    // The lists of 2600, 40 and no rows meet counts of 0, 1, 50 and 3000, so a count can exceed
    // the list. mid stops at the end of the list, and the picked rows must do likewise.
    for (const JsonList& list : { procedures, procedures.mid(0, 40), JsonList() }) {
        for (const char* key : { "label", "category", "subcategory", "price", "status" }) {
            for (const bool ascending : { true, false }) {
                const JsonList sorted = sortedProcedures(list, QString::fromLatin1(key), ascending);
                for (const qsizetype count : { 0, 1, 50, 3000 }) {
                    // Names the failing combination, which the compared ids alone would not
                    // reveal.
                    SCOPED_TRACE(testing::Message() << list.size() << " " << key << " " << ascending << " " << count);
                    EXPECT_EQ(ids(firstSortedProcedures(list, QString::fromLatin1(key), ascending, count)),
                        ids(sorted.mid(0, count)));
                }
            }
        }
    }
}

// Six digits get full opacity, while eight carry the alpha first, so "#80ff8800" is half
// transparent. The leading # is optional, and one character that is no hexadecimal digit rejects
// the whole text.
TEST(ProcedureCatalogueRules, TheDotReadsHexadecimalColoursOnly)
{
    const struct
    {
        const char* text;
        std::optional<QRgb> color;
    } cases[] = {
        { "#ff8800", 0xFFFF8800 },
        { "ff8800", 0xFFFF8800 },
        { "#80ff8800", 0x80FF8800 },
        { "", std::nullopt },
        { "laranja", std::nullopt },
        { "#12zz45", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<QColor> color = procedureHexColor(QString::fromLatin1(c.text));
        // Stops on a mismatch, so the expected colour surely holds a value when it is dereferenced
        // below.
        ASSERT_EQ(color.has_value(), c.color.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba(), *c.color) << c.text;
        }
    }
}
