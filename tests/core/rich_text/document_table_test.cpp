/*
 * Checks how DocumentTableData reads a table from JSON, completes its cells and writes it out
 * again as JSON text, HTML and plain text. The usual path is a JSON literal going through
 * jsonValue and parse, which gives an optional, and the parsed table then being compared with an
 * exact output string. The last test moves up a level and hands whole operation lists with encoded
 * tables in them to documentDeltaPlainText. The tests share no state, so their order does not
 * matter.
 */
#include "core/rich_text/document_delta_text.h"
#include "core/rich_text/document_table_data.h"

#include "rich_text_test_json.h"

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// A table JSON of `rows` rows whose rows have the given cell counts, each cell holding "x".
QJsonObject tableJson(const QList<int>& cellsPerRow)
{
    QJsonArray rows;
    for (const int cells : cellsPerRow) {
        QJsonArray row;
        // A count of 0 still appends an empty row: { 0 } gives {"rows":[[]]}, while {} gives
        // {"rows":[]}. The two are separate cases below.
        for (int i = 0; i < cells; ++i)
            row.append(QJsonArray { QJsonObject { { "insert", "x\n" } } });
        rows.append(row);
    }
    return QJsonObject { { "rows", rows } };
}

} // namespace

TEST(DocumentTableTest, OnlyTablesWithinTheLimitsParse)
{
    struct Case
    {
        const char* name;
        QJsonValue value;
        bool valid;
    };
    // Both limits are tried at the edge and one past it: 20 rows and 6 columns pass, 21 rows and 7
    // columns fail. The 21 rows have one cell each, so only the row count can reject them.
    const Case cases[] = {
        { "1 by 1", tableJson({ 1 }), true },
        { "20 rows of 6", tableJson(QList<int>(20, 6)), true },
        { "21 rows", tableJson(QList<int>(21, 1)), false },
        { "7 columns", tableJson({ 7 }), false },
        { "no rows", tableJson({}), false },
        { "empty first row", tableJson({ 0 }), false },
        { "a shorter row", tableJson({ 2, 1 }), false },
        { "a longer row", tableJson({ 2, 3 }), false },
        { "nested table in a cell", jsonValue(R"({"rows":[[[{"insert":{"ovl-table":"{}"}}]]]})"), false },
        { "picture that is not a text", jsonValue(R"({"rows":[[[{"insert":{"image":5}}]]]})"), false },
        { "operation that is not a map", jsonValue(R"({"rows":[[["x"]]]})"), false },
        { "cell that is not a list", jsonValue(R"({"rows":[[{"insert":"x"}]]})"), false },
        { "rows that are not a list", jsonValue(R"({"rows":{"0":[]}})"), false },
        { "JSON text", QJsonValue(QStringLiteral(R"({"rows":[[[{"insert":"a\n"}]]]})")), true },
        { "broken JSON text", QJsonValue(QStringLiteral(R"({"rows":[[[{"insert":)")), false },
        { "JSON text of a list", QJsonValue(QStringLiteral("[1]")), false },
        { "number", QJsonValue(3), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentTableData::parse(c.value).has_value(), c.valid);
    }
}

TEST(DocumentTableTest, CellsAlwaysEndWithALineBreak)
{
    const auto table = DocumentTableData::parse(jsonValue(R"({"rows":[[
        [{"insert":"abc"}],
        [{"insert":"abc\n"}],
        [],
        [{"insert":{"image":"data:image/png;base64,AA=="}}]]]})"));
    ASSERT_TRUE(table);
    const DocumentTableData::Row& row = table->rows().first();
    // Joins the operations of a cell into one string, so the checks also see how the text is split
    // into operations.
    const auto cellJson = [](const DocumentTableData::Cell& cell) {
        QJsonArray ops;
        for (const QJsonObject& op : cell)
            ops.append(op);
        return compactJson(ops);
    };
    // The missing break arrives as an operation of its own and is not merged into "abc".
    EXPECT_EQ(cellJson(row[0]), QStringLiteral(R"([{"insert":"abc"},{"insert":"\n"}])"));
    EXPECT_EQ(cellJson(row[1]), QStringLiteral(R"([{"insert":"abc\n"}])"));
    EXPECT_EQ(cellJson(row[2]), QStringLiteral(R"([{"insert":"\n"}])"));
    // A picture cannot end a line, so a break follows it too.
    EXPECT_EQ(
        cellJson(row[3]), QStringLiteral(R"([{"insert":{"image":"data:image/png;base64,AA=="}},{"insert":"\n"}])"));
}

TEST(DocumentTableTest, EncodingRoundTripsAndAlwaysWritesText)
{
    EXPECT_EQ(DocumentTableData::empty().encode(),
        QStringLiteral(R"({"rows":[[[{"insert":"\n"}],[{"insert":"\n"}]],[[{"insert":"\n"}],[{"insert":"\n"}]]]})"));
    // Attributes on both the text and the line break, so the round trip has formatting to lose.
    const QJsonValue map = jsonValue(
        R"({"rows":[[[{"insert":"a","attributes":{"bold":true,"color":"#FF0000"}},{"insert":"\n","attributes":{"list":"bullet"}}],[{"insert":"b\n"}]]]})");
    const auto fromMap = DocumentTableData::parse(map);
    ASSERT_TRUE(fromMap);
    const auto fromText = DocumentTableData::parse(fromMap->encode());
    ASSERT_TRUE(fromText);
    // Equality covers the parsed form, the next check the written form: a table read from its own
    // text must encode to that same text.
    EXPECT_EQ(*fromText, *fromMap);
    EXPECT_EQ(fromText->encode(), fromMap->encode());
    EXPECT_EQ(fromMap->columnCount(), 2);
}

TEST(DocumentTableTest, CellWidthsShareTheTableEvenly)
{
    // The expected width is 100 / columns in the shortest digits that give the same double back:
    // 100 / 3 is 33.333333333333336 and 100 / 6 is 16.666666666666668. Whole results keep their
    // ".0".
    const char* const widths[] = { "100.0", "50.0", "33.333333333333336", "25.0", "20.0", "16.666666666666668" };
    for (int columns = 1; columns <= 6; ++columns) {
        SCOPED_TRACE(columns);
        const QString html = DocumentTableData(
            QList<DocumentTableData::Row> { DocumentTableData::Row(columns, DocumentTableData::emptyCell()) })
                                 .toHtml();
        // The pattern runs from the opening tag to the semicolon, so a width with further digits
        // does not match.
        EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"width:%1%;").arg(QLatin1StringView(widths[columns - 1]))))
            << html.toStdString();
    }
}

TEST(DocumentTableTest, HtmlIsOneFixedFullWidthTable)
{
    const auto table = DocumentTableData::parse(
        jsonValue(R"({"rows":[[[{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}]]]})"));
    ASSERT_TRUE(table);
    // The break that ends the cell closes its paragraph and adds no empty one. One column gets the
    // full 100.0%.
    EXPECT_EQ(table->toHtml(),
        QStringLiteral("<table style=\"width:100%;border-collapse:collapse;table-layout:fixed\"><tbody><tr>"
                       "<td style=\"width:100.0%;border:1px solid #555;padding:6px;vertical-align:top\">"
                       "<p><strong>a</strong></p></td></tr></tbody></table>"));
}

TEST(DocumentTableTest, PlainTextJoinsCellsAndRows)
{
    const auto table = DocumentTableData::parse(jsonValue(R"({"rows":[
        [[{"insert":" a \n"}],[{"insert":"b"}]],
        [[{"insert":"c\n"}],[{"insert":{"image":"data:image/png;base64,AA=="}}]]]})"));
    ASSERT_TRUE(table);
    // The spaces around " a " are trimmed within the cell, and no separator follows the last cell
    // or row.
    EXPECT_EQ(table->plainText(), QStringLiteral("a | b\nc | [Imagem]"));
}

TEST(DocumentTableTest, DocumentPlainTextFlattensTablesAndMarksOtherEmbeds)
{
    const QJsonArray ops = jsonOps(R"([
        {"insert":"  Tabela:\n"},
        {"insert":{"ovl-table":"{\"rows\":[[[{\"insert\":\"a\"}],[{\"insert\":\"b\"}]]]}"}},
        {"insert":"\n"},
        {"insert":{"ovl-table":"não é JSON"}},
        {"insert":{"image":"x"}},
        42,
        {"insert":"fim\n\n"}])");
    // The outer white space goes, so "  Tabela:" loses its indent and "fim" its two breaks.
    // Unreadable table text becomes a fixed note, while the picture and the stray 42 give one
    // U+FFFC each.
    EXPECT_EQ(documentDeltaPlainText(ops), QStringLiteral("Tabela:\na | b\n[Tabela inválida]\uFFFC\uFFFCfim"));
    // The typed form holds operations only: the stray entry is gone before the text is made.
    EXPECT_EQ(
        documentDeltaPlainText(Delta::fromJson(ops)), QStringLiteral("Tabela:\na | b\n[Tabela inválida]\uFFFCfim"));
}
