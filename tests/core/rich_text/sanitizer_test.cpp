/*
 * Pins down what cleaning does to single delta operations, to lists of them and to tables nested
 * inside them. Operations are written as JSON text, parsed with the shared JSON helpers, passed
 * through sanitizeDeltaOp or sanitizeDeltaOps, and compared with the expected JSON. One table of
 * cases covers sizes, fonts, colours, inserts, links and pictures; the later tests cover whole
 * lists, table cells and the font lookup by itself. The tests share no state, so they can run in
 * any order.
 */
#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/document_table_data.h"

#include "rich_text_test_json.h"

#include <gtest/gtest.h>

using namespace oravela;

// Rows pair a value that a rule changes with a close neighbour that it must leave alone, so
// widening or narrowing a rule shows up as a named failure: "12px" goes while "14.5" stays.
TEST(DeltaSanitizerTest, EachRuleRepairsOnlyWhatItIsAbout)
{
    struct Case
    {
        const char* name;
        // A whole operation, not just its attributes. The last row passes a bare string, because a
        // value that is not a map has to come back unchanged.
        const char* op;
        // When the last attribute is removed, the attributes key stays with the value null;
        // dropping the key would fail these rows. When another attribute is left, just the
        // rejected one disappears.
        const char* expected;
    };
    // Worked values: #33FF0000 has alpha 0x33 = 51, under 128, so the colour goes, while #80FF0000
    // has 0x80 = 128 and stays. In %62cc the escape %62 is the letter b, so the header reads bcc
    // and the whole link is removed, even though the allowed body header comes first. A remote
    // picture becomes text that names its address, while rejected inline data becomes the bare
    // [Imagem].
    const Case cases[] = {
        // Sizes: keywords and numbers written as text stay; a number with a unit does not.
        { "size with a unit, nothing left", R"({"insert":"a","attributes":{"size":"12px"}})",
            R"({"insert":"a","attributes":null})" },
        { "size with a unit, bold left", R"({"insert":"a","attributes":{"size":"1.5em","bold":true}})",
            R"({"insert":"a","attributes":{"bold":true}})" },
        { "size keyword", R"({"insert":"a","attributes":{"size":"huge"}})",
            R"({"insert":"a","attributes":{"size":"huge"}})" },
        { "size normal", R"({"insert":"a","attributes":{"size":"normal"}})",
            R"({"insert":"a","attributes":{"size":"normal"}})" },
        { "size number text", R"({"insert":"a","attributes":{"size":"14.5"}})",
            R"({"insert":"a","attributes":{"size":"14.5"}})" },
        { "size number", R"({"insert":"a","attributes":{"size":14}})", R"({"insert":"a","attributes":{"size":14}})" },
        // Fonts: kept spelling, first known entry of a list, unknown removed.
        { "quoted courier list", R"({"insert":"a","attributes":{"font":"\"Courier New\", monospace"}})",
            R"({"insert":"a","attributes":{"font":"Courier New"}})" },
        { "single-quoted times", R"({"insert":"a","attributes":{"font":"'times', serif"}})",
            R"({"insert":"a","attributes":{"font":"Times New Roman"}})" },
        { "lower-case office family", R"({"insert":"a","attributes":{"font":"carlito"}})",
            R"({"insert":"a","attributes":{"font":"Calibri"}})" },
        { "kept value stays", R"({"insert":"a","attributes":{"font":"nunito"}})",
            R"({"insert":"a","attributes":{"font":"nunito"}})" },
        { "symbol font removed", R"({"insert":"a","attributes":{"font":"Wingdings","italic":true}})",
            R"({"insert":"a","attributes":{"italic":true}})" },
        { "font that is not a text", R"({"insert":"a","attributes":{"font":3}})",
            R"({"insert":"a","attributes":null})" },
        // Faded colours: "#AARRGGBB" with alpha below 128.
        { "faded colour", R"({"insert":"a","attributes":{"color":"#33FF0000","bold":true}})",
            R"({"insert":"a","attributes":{"bold":true}})" },
        { "half alpha is not faded", R"({"insert":"a","attributes":{"color":"#80FF0000"}})",
            R"({"insert":"a","attributes":{"color":"#80FF0000"}})" },
        { "faded background only", R"({"insert":"a","attributes":{"color":"#FF0000","background":"#00FFFF00"}})",
            R"({"insert":"a","attributes":{"color":"#FF0000"}})" },
        { "alpha not hexadecimal", R"({"insert":"a","attributes":{"color":"#zzFF0000"}})",
            R"({"insert":"a","attributes":{"color":"#zzFF0000"}})" },
        { "alpha written with a sign", R"({"insert":"a","attributes":{"color":"#-1FF0000"}})",
            R"({"insert":"a","attributes":{"color":"#-1FF0000"}})" },
        { "alpha after a blank", R"({"insert":"a","attributes":{"background":"# 1FF0000"}})",
            R"({"insert":"a","attributes":{"background":"# 1FF0000"}})" },
        // Broken inserts become a line break, attributes kept.
        { "number insert", R"({"insert":5})", R"({"insert":"\n"})" },
        { "null insert", R"({"insert":null,"attributes":{"list":"bullet"}})",
            R"({"insert":"\n","attributes":{"list":"bullet"}})" },
        { "list insert", R"({"insert":[1,2]})", R"({"insert":"\n"})" },
        // Links other than http(s) and mailto.
        { "script link", R"~({"insert":"a","attributes":{"link":"javascript:alert(1)"}})~",
            R"({"insert":"a","attributes":null})" },
        { "script link in capitals with blanks",
            R"~({"insert":"a","attributes":{"link":"  JaVaScRiPt:alert(1)","bold":true}})~",
            R"({"insert":"a","attributes":{"bold":true}})" },
        { "control character inside the scheme", R"({"insert":"a","attributes":{"link":"java\tscript:x"}})",
            R"({"insert":"a","attributes":null})" },
        { "data link", R"({"insert":"a","attributes":{"link":"data:text/html,<b>x</b>"}})",
            R"({"insert":"a","attributes":null})" },
        { "web link", R"({"insert":"a","attributes":{"link":"https://clinica.com.br/x"}})",
            R"({"insert":"a","attributes":{"link":"https://clinica.com.br/x"}})" },
        { "mail link", R"({"insert":"a","attributes":{"link":"mailto:ana@clinica.com"}})",
            R"({"insert":"a","attributes":{"link":"mailto:ana@clinica.com"}})" },
        { "mail link with subject and body",
            R"({"insert":"a","attributes":{"link":"mailto:ana@c.com?subject=Oi&body=x"}})",
            R"({"insert":"a","attributes":{"link":"mailto:ana@c.com?subject=Oi&body=x"}})" },
        { "mail link attaching a file", R"({"insert":"a","attributes":{"link":"mailto:ana@c.com?attach=/etc/passwd"}})",
            R"({"insert":"a","attributes":null})" },
        { "mail link with an encoded header",
            R"({"insert":"a","attributes":{"link":"mailto:a@c.com?body=x&%62cc=b@c"}})",
            R"({"insert":"a","attributes":null})" },
        { "mail link with a copy", R"({"insert":"a","attributes":{"link":"mailto:ana@c.com?CC=eu@x.com"}})",
            R"({"insert":"a","attributes":null})" },
        { "address without scheme", R"({"insert":"a","attributes":{"link":"www.clinica.com.br/a:b"}})",
            R"({"insert":"a","attributes":null})" },
        { "relative address", R"({"insert":"a","attributes":{"link":"/v1/files/1"}})",
            R"({"insert":"a","attributes":null})" },
        // Pictures only as inline data.
        { "inline png", R"({"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}})",
            R"({"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}})" },
        { "remote picture", R"({"insert":{"image":"http://rastreio.example/p.gif"}})",
            R"({"insert":"[Imagem: http://rastreio.example/p.gif]"})" },
        { "svg data", R"({"insert":{"image":"data:image/svg+xml;base64,PHN2Zz4="}})", R"({"insert":"[Imagem]"})" },
        { "data with a quote", R"({"insert":{"image":"data:image/png;base64,AA\" onerror=\"x"}})",
            R"({"insert":"[Imagem]"})" },
        // Anything else passes untouched.
        { "clean op", R"({"insert":"a","attributes":{"bold":true,"color":"#FF0000"}})",
            R"({"insert":"a","attributes":{"bold":true,"color":"#FF0000"}})" },
        { "unknown embed", R"({"insert":{"video":"x"}})", R"({"insert":{"video":"x"}})" },
        { "not a map", R"("texto")", R"("texto")" },
    };
    for (const Case& c : cases) {
        // Puts the row name into a failure message, since all rows share the one assertion below.
        SCOPED_TRACE(c.name);
        // Both sides are parsed and written again, so spacing and key order in the literals do not
        // count: QJsonObject keeps its keys sorted. A null attribute map still differs from a
        // missing one.
        EXPECT_EQ(compactJson(sanitizeDeltaOp(jsonValue(c.op))), compactJson(jsonValue(c.expected)));
    }
}

// List members that are not maps, the 7 here, keep their place and value, so positions before and
// after cleaning line up.
TEST(DeltaSanitizerTest, ListsAreCleanedWholeAndCleanListsComeBackAsTheyWere)
{
    const QJsonArray clean = jsonOps(R"([{"insert":"a","attributes":{"size":"large"}},7,{"insert":"\n"}])");
    EXPECT_EQ(sanitizeDeltaOps(clean), clean);
    // 9pt carries a unit and true is neither text nor an embed, so the second and third members
    // change while the first does not.
    const QJsonArray dirty = jsonOps(R"([7,{"insert":"a","attributes":{"size":"9pt"}},{"insert":true}])");
    EXPECT_EQ(compactJson(sanitizeDeltaOps(dirty)),
        compactJson(jsonOps(R"([7,{"insert":"a","attributes":null},{"insert":"\n"}])")));
}

// A cell holds its own list of operations, and the rules have to reach into it: a link or picture
// in a cell is treated as it would be in the body of the document.
TEST(DeltaSanitizerTest, TableCellsAreCleanedLikeTheDocument)
{
    // One row with two cells, the table given as a map and not as JSON text. The first cell has a
    // link to drop, the second a remote picture to turn into text.
    const QJsonArray ops = jsonOps(R"~([{"insert":{"ovl-table":{"rows":[[
        [{"insert":"x","attributes":{"link":"javascript:alert(1)"}}],
        [{"insert":{"image":"https://example.org/a.png"}}]]]}}},{"insert":"\n"}])~");
    const QJsonArray clean = sanitizeDeltaOps(ops);
    // Parsing the cleaned value first keeps the check independent of the form in which the cleaned
    // table is held.
    const auto table = DocumentTableData::parse(clean[0].toObject().value(u"insert").toObject().value(u"ovl-table"));
    ASSERT_TRUE(table);
    // Both cells end with a line break that the input did not have. Keys come out sorted, so
    // attributes stands before insert, and the emptied attributes are null here as well.
    EXPECT_EQ(table->encode(),
        QStringLiteral(
            R"({"rows":[[[{"attributes":null,"insert":"x"},{"insert":"\n"}],[{"insert":"[Imagem: https://example.org/a.png]"},{"insert":"\n"}]]]})"));

    // A table without rows is not rewritten: the operation comes back with its embed still in the
    // JSON text it arrived in.
    const QJsonArray invalidTable = jsonOps(R"([{"insert":{"ovl-table":"{\"rows\":[]}"}}])");
    EXPECT_EQ(sanitizeDeltaOps(invalidTable), invalidTable);
}

TEST(DeltaSanitizerTest, KeptFontsFollowTheFirstKnownFamily)
{
    // Symbol stands first but is not a kept font, so the search moves on to the quoted Helvetica
    // and stops before the generic name.
    EXPECT_EQ(
        keptFontFamily(QJsonValue(QStringLiteral("Symbol, 'Helvetica', sans-serif"))), QStringLiteral("Helvetica"));
    // Matching ignores case, and the result has the known spelling, not the one passed in.
    EXPECT_EQ(keptFontFamily(QJsonValue(QStringLiteral("SANS-SERIF"))), QStringLiteral("sans-serif"));
    // A lone quotation mark holds no family name, so there is nothing to keep; a number, below,
    // gives the same empty result.
    EXPECT_EQ(keptFontFamily(QJsonValue(QStringLiteral("\""))), std::nullopt);
    EXPECT_EQ(keptFontFamily(QJsonValue(1)), std::nullopt);
}
