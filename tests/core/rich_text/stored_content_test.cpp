/*
 * Checks how stored notes are turned into editable documents and back. Stored content arrives as
 * delta JSON, HTML or plain text; the tests follow it into operations or a RichTextController, and
 * then out again as plain text, HTML, message text and delta JSON. Much of the work is in the
 * order of fallbacks: which source wins, and what counts as having no content. The last tests
 * cover appending templates, disposing of a controller and measuring a delta. Controllers are made
 * fresh inside the tests, so nothing carries over from one to the next.
 */
#include "core/rich_text/rich_text_content.h"

#include "rich_text_test_json.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

const char* const kPng = "data:image/png;base64,iVBORw0KGgo=";

} // namespace

// A delta is recognised by its parsed shape. The same list wrapped in a JSON string is refused,
// and so is an empty list, so a caller can treat nullopt as the signal to try another source.
TEST(StoredContentTest, DeltaValuesAreReadFromAListOrAnOpsMapOnly)
{
    struct Case
    {
        const char* name;
        const char* value;
        const char* ops; // nullptr: not a delta
    };
    const Case cases[] = {
        { "list", R"([{"insert":"a\n"}])", R"([{"insert":"a\n"}])" },
        { "ops map", R"({"ops":[{"insert":"a\n"}]})", R"([{"insert":"a\n"}])" },
        { "list sanitised", R"([{"insert":5}])", R"([{"insert":"\n"}])" },
        { "JSON text of a list", R"("[{\"insert\":\"a\\n\"}]")", nullptr },
        { "empty list", "[]", nullptr },
        { "empty ops", R"({"ops":[]})", nullptr },
        { "map without ops", R"({"insert":"a\n"})", nullptr },
        { "null", "null", nullptr },
        { "number", "7", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = RichTextContent::opsFromDeltaJson(jsonValue(c.value));
        // ASSERT rather than EXPECT: once presence differs from the table, the comparison below
        // would either be skipped or build its expectation from a null pointer.
        ASSERT_EQ(ops.has_value(), c.ops != nullptr);
        if (ops) {
            EXPECT_EQ(compactJson(*ops), compactJson(jsonOps(c.ops)));
        }
    }
}

// An unusable delta counts as absent, not as an error: an empty list, broken JSON, a JSON string
// or a list with nothing but retains all lead to the text beside it.
TEST(StoredContentTest, ControllersComeFromTheDeltaThenTheHtmlThenThePlainText)
{
    struct Case
    {
        const char* name;
        const char* deltaJson;
        const char* plainText;
        // The document ends with a line break whatever the source, so "a" is expected as "a\n",
        // and empty input gives a document of one line break instead of no controller.
        const char* document;
    };
    // Blanks around plain text survive here, which differs from opsFromStoredText, where "  abc  "
    // is trimmed. The row with "pressão < 120" keeps its angle bracket, because a lone one does
    // not make the text HTML.
    const Case cases[] = {
        { "delta wins over the text", R"([{"insert":"delta\n"}])", "<p>html</p>", R"([{"insert":"delta\n"}])" },
        { "ops map", R"({"ops":[{"insert":"a\n"}]})", "", R"([{"insert":"a\n"}])" },
        { "delta without its final line break", R"([{"insert":"a"}])", "", R"([{"insert":"a\n"}])" },
        { "empty delta falls back to the text", "[]", "texto simples", R"([{"insert":"texto simples\n"}])" },
        { "broken JSON falls back to the text", R"([{"insert":"a)", "texto", R"([{"insert":"texto\n"}])" },
        { "delta as a JSON text is not a delta", R"("[{\"insert\":\"a\\n\"}]")", "b", R"([{"insert":"b\n"}])" },
        { "delta of retains only", R"([{"retain":4}])", "b", R"([{"insert":"b\n"}])" },
        { "stored HTML", "", "<p><strong>a</strong> b</p>",
            R"([{"insert":"a","attributes":{"bold":true}},{"insert":" b\n"}])" },
        { "plain text kept as written", "", "  linha 1\nlinha 2  ", R"([{"insert":"  linha 1\nlinha 2  \n"}])" },
        { "text with a lone angle bracket", "", "pressão < 120", R"([{"insert":"pressão < 120\n"}])" },
        { "nothing", "", "", R"([{"insert":"\n"}])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = RichTextContent::controllerFromContent(
            { .deltaJson = QString::fromUtf8(c.deltaJson), .plainText = QString::fromUtf8(c.plainText) });
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->document(), deltaOf(c.document));
        // A new controller starts with the cursor at the very beginning, even when there is text.
        EXPECT_EQ(controller->selection(), TextSelection::collapsed(0));
    }
}

// Text that looks like HTML is converted and cleaned; if the conversion finds no content, the
// markup itself is kept as literal text so that nothing stored is lost. Blank input gives no
// operations at all.
TEST(StoredContentTest, StoredTextsBecomeOperationsWithPlainTextAsTheLastResort)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* ops; // nullptr: none
    };
    // In the last row 13pt has a unit and Wingdings is not a kept font, so both are dropped and
    // plain "x" remains. In the list row, the typed "1." sits between the supportLists markers and
    // disappears with them, leaving "Item".
    const Case cases[] = {
        { "blank", "  \n ", nullptr },
        { "plain text trimmed", "  abc  ", R"([{"insert":"abc\n"}])" },
        { "html", "<p>a</p><p>b</p>", R"([{"insert":"a\nb\n"}])" },
        { "style on a bold tag keeps its colour", R"(<b style="color:#FF0000">A</b>)",
            R"([{"insert":"A","attributes":{"bold":true,"color":"#FF0000"}},{"insert":"\n"}])" },
        { "word list glyphs dropped",
            R"(<p class=MsoListParagraph><![if !supportLists]><span>1.<span>&nbsp;&nbsp; </span></span><![endif]>Item</p>)",
            R"([{"insert":"Item\n"}])" },
        { "html with no content keeps its text", "<p></p><br-not-a-tag>", R"([{"insert":"<p></p><br-not-a-tag>\n"}])" },
        { "html sanitised", R"(<p><span style="font-size:13pt;font-family:Wingdings">x</span></p>)",
            R"([{"insert":"x\n"}])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = RichTextContent::opsFromStoredText(QString::fromUtf8(c.text));
        ASSERT_EQ(ops.has_value(), c.ops != nullptr);
        if (ops) {
            // Compared as deltas, not as JSON text, so the check is about the document content and
            // not about how the operations are written.
            EXPECT_EQ(Delta::fromJson(*ops), deltaOf(c.ops));
        }
    }
    // A null QString behaves like blank text: no operations. The document builder on the next line
    // has to return something, so blank text gives it the single line break of an empty document.
    EXPECT_FALSE(RichTextContent::opsFromStoredText(QString()).has_value());
    EXPECT_EQ(RichTextContent::documentFromHtmlOrText(QStringLiteral("  ")), deltaOf(R"([{"insert":"\n"}])"));
    // The heading is an attribute of the line break that ends the line, not of the text "T".
    EXPECT_EQ(RichTextContent::controllerFromHtmlOrText(QStringLiteral("<h1>T</h1>"))->document(),
        deltaOf(R"([{"insert":"T"},{"insert":"\n","attributes":{"header":1}}])"));
}

// The delta is read first, and the text is used when the delta holds no words. Results are
// trimmed, and U+FFFC, the character standing in for an embed, is not shown as text.
TEST(StoredContentTest, PlainTextOfAStoredFieldPrefersTheDeltaAndStripsHtml)
{
    struct Case
    {
        const char* name;
        const char* delta;
        const char* text;
        const char* plain;
    };
    // A named local, because the rows below keep raw pointers from constData(); a temporary would
    // be gone before the loop reads them.
    const QByteArray imageOnly = QByteArray(R"([{"insert":{"image":")") + kPng + R"("}},{"insert":"\n"}])";
    // Entities are decoded once: "&amp;lt;" becomes "&lt;" and stops there, where a second pass
    // would give "<". The bytes EF BF BC are U+FFFC in UTF-8; a picture-only delta with that body
    // ends up as empty text, while a body of "foto" is used as it is.
    const Case cases[] = {
        { "delta", R"([{"insert":"  nota\n"}])", "outra", "nota" },
        { "table flattened",
            R"([{"insert":{"ovl-table":"{\"rows\":[[[{\"insert\":\"a\"}],[{\"insert\":\"b\"}]]]}"}},{"insert":"\n"}])",
            "", "a | b" },
        { "image-only delta falls back", imageOnly.constData(), "foto", "foto" },
        { "image-only delta over its placeholder body", imageOnly.constData(), "\xEF\xBF\xBC", "" },
        { "placeholder beside words", "null", "\xEF\xBF\xBC legenda", "legenda" },
        { "two paragraphs", "null", "<p>Dor &amp; febre</p><p>Repouso</p>", "Dor & febre\nRepouso" },
        { "escaped reference stays escaped", "null", "<p>a &amp;lt; b</p>", "a &lt; b" },
        { "breaks and entities", "null", "<div>a<br/>b&nbsp;c</div><li>d &gt; e</li>", "a\nb c\nd > e" },
        { "plain text", "null", "  só texto  ", "só texto" },
        { "nothing", "null", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RichTextContent::plainTextFromStored(jsonValue(c.delta), QString::fromUtf8(c.text)),
            QString::fromUtf8(c.plain));
    }
}

// An optional separates having no content from having an empty paragraph. A delta whose only
// insert is an unknown embed also counts as having nothing to show.
TEST(StoredContentTest, HtmlOfAStoredDeltaIsNullWithoutContent)
{
    EXPECT_EQ(RichTextContent::htmlFromDeltaJson(jsonValue(R"([{"insert":"a\n"}])")), QStringLiteral("<p>a</p>"));
    EXPECT_FALSE(RichTextContent::htmlFromDeltaJson(jsonValue("[]")).has_value());
    EXPECT_FALSE(RichTextContent::htmlFromDeltaJson(jsonValue(R"([{"insert":{"other":1}}])")).has_value());
}

TEST(StoredContentTest, LooksLikeHtmlNeedsALetterAfterTheAngleBracketAndAClosingOne)
{
    // Any letter after the bracket will do, known tag or not, so "x <y> z" is true. In "a <3 e <b"
    // the first bracket is followed by a digit and the second is never closed, so it is false.
    const std::pair<const char*, bool> cases[] = {
        { "<p>a</p>", true },
        { "texto <B>", true },
        { "a <br", false },
        { "1 < 2 > 0", false },
        { "a <3 e <b", false },
        { "x <y> z", true },
        { "", false },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RichTextContent::looksLikeHtml(QString::fromUtf8(text)), expected);
    }
}

TEST(StoredContentTest, ControllersReportEmptinessPlainTextHtmlAndJson)
{
    // Blanks and line breaks alone count as empty, and the HTML is then null instead of a run of
    // empty paragraphs.
    const auto whitespace
        = RichTextContent::controllerFromContent({ .deltaJson = R"([{"insert":"  \n\n"}])", .plainText = {} });
    EXPECT_TRUE(RichTextContent::isEmptyController(*whitespace));
    EXPECT_FALSE(RichTextContent::htmlOrNullFromController(*whitespace).has_value());

    // The table has one cell holding just a line break, yet it is content in its own right: the
    // document is not empty and has HTML.
    const auto tableOnly = RichTextContent::controllerFromContent(
        { .deltaJson = R"([{"insert":{"ovl-table":"{\"rows\":[[[{\"insert\":\"\\n\"}]]]}"}},{"insert":"\n"}])",
            .plainText = {} });
    EXPECT_FALSE(RichTextContent::isEmptyController(*tableOnly));
    EXPECT_TRUE(RichTextContent::htmlOrNullFromController(*tableOnly).has_value());

    // A picture between two texts, with a leading blank inside the bold part, shows how the three
    // output forms differ on the same document.
    const auto note = RichTextContent::controllerFromContent({ .deltaJson
        = QStringLiteral(
            R"([{"insert":"Dor "},{"insert":{"image":"%1"}},{"insert":" forte","attributes":{"bold":true}},{"insert":"\n"}])")
              .arg(QString::fromLatin1(kPng)),
        .plainText = {} });
    // The picture takes up one character, and the closing line break of the document is not part
    // of the result.
    EXPECT_EQ(RichTextContent::plainTextFromController(*note), QStringLiteral("Dor \uFFFC forte"));
    // The picture leaves nothing behind, and the blank of " forte" moves outside the asterisks,
    // hence two blanks before *forte*. The HTML below keeps that blank inside the strong tag.
    EXPECT_EQ(RichTextContent::whatsappFromController(*note), QStringLiteral("Dor  *forte*"));
    EXPECT_EQ(RichTextContent::htmlFromController(*note),
        QStringLiteral("<p>Dor <img src=\"%1\"/><strong> forte</strong></p>").arg(QString::fromLatin1(kPng)));
    // Writing the delta out and reading it back has to give an equal document, picture and bold
    // included.
    const auto again = RichTextContent::controllerFromContent(
        { .deltaJson = RichTextContent::deltaJsonFromController(*note), .plainText = {} });
    EXPECT_EQ(again->document(), note->document());
}

TEST(StoredContentTest, TemplatesAreAppendedAfterExactlyOneEmptyLine)
{
    struct Case
    {
        const char* name;
        const char* document;
        const char* ops;
        const char* expected;
        // Expected cursor offset after the insertion. "abc\n\nT\n\n" has 8 units and the cursor is
        // at 7, just before the closing line break, so typing goes on in the line below the
        // template.
        int cursor;
    };
    // After "abc\n" an empty line has to be added, while "abc\n\n" already has one, and both end
    // in the same document. The blank " \n" counts as empty and gets no separator: "T" goes in
    // after the blank, and the cursor is at 2. With no operations, neither text nor cursor moves.
    const Case cases[] = {
        { "empty document", R"([{"insert":"\n"}])", R"([{"insert":"T\n"}])", R"([{"insert":"T\n\n"}])", 2 },
        { "after text", R"([{"insert":"abc\n"}])", R"([{"insert":"T\n"}])", R"([{"insert":"abc\n\nT\n\n"}])", 7 },
        { "text already ends with an empty line", R"([{"insert":"abc\n\n"}])", R"([{"insert":"T\n"}])",
            R"([{"insert":"abc\n\nT\n\n"}])", 7 },
        { "blank document counts as empty", R"([{"insert":" \n"}])", R"([{"insert":"T"}])", R"([{"insert":" T\n"}])",
            2 },
        { "formats kept, empty texts skipped", R"([{"insert":"a\n"}])",
            R"([{"insert":""},{"insert":"T","attributes":{"bold":true}},{"insert":"\n","attributes":{"list":"bullet"}}])",
            R"([{"insert":"a\n\n"},{"insert":"T","attributes":{"bold":true}},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])",
            5 },
        { "nothing to append", R"([{"insert":"abc\n"}])", "[]", R"([{"insert":"abc\n"}])", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextController controller(deltaOf(c.document));
        RichTextContent::appendTemplateOps(controller, jsonOps(c.ops));
        EXPECT_EQ(controller.document(), deltaOf(c.expected));
        EXPECT_EQ(controller.selection(), TextSelection::collapsed(c.cursor));
    }
}

TEST(StoredContentTest, ADisposedControllerRefusesEveryChangeAndSignalsNothing)
{
    auto controller = RichTextContent::controllerFromContent({ .deltaJson = {}, .plainText = QStringLiteral("a") });
    bool hookRan = false;
    // Installed before disposal and returning true, so if it were still in place afterwards it
    // would both allow the change and set the flag.
    controller->setReplaceTextHook([&hookRan](int, int, const QJsonValue&) {
        hookRan = true;
        return true;
    });
    // The spy is attached before disposal, so a change signalled by the disposal itself would be
    // counted as well.
    QSignalSpy changes(controller.get(), &RichTextController::documentChanged);
    RichTextContent::disposeController(*controller);

    EXPECT_TRUE(controller->isDisposed());
    // Calling the hook directly shows that disposal has put a refusing one in place of the one set
    // above; hookRan stays false.
    EXPECT_FALSE(controller->replaceTextHook()(0, 1, QStringLiteral("x")));
    EXPECT_FALSE(controller->replaceText(0, 1, QStringLiteral("x")));
    controller->compose(deltaOf(R"([{"insert":"y"}])"), TextSelection::collapsed(0));
    EXPECT_FALSE(hookRan);
    EXPECT_EQ(changes.count(), 0);
    // The content can still be read after disposal and is the text from before the refused
    // changes.
    EXPECT_EQ(controller->plainText(), QStringLiteral("a\n"));
}

TEST(StoredContentTest, DeltaLengthCountsTextUnitsAndOnePerEmbed)
{
    // 4 units for "ação", 1 for the picture and 1 for the line break make 6. The units are those
    // of QString, not UTF-8 bytes, of which that word alone has 6.
    EXPECT_EQ(
        RichTextContent::deltaLength(deltaOf(R"([{"insert":"ação"},{"insert":{"image":"x"}},{"insert":"\n"}])")), 6);
    EXPECT_EQ(RichTextContent::deltaLength(Delta()), 0);
}
