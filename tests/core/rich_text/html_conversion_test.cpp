/*
 * Checks the conversion between Delta documents and HTML in both directions, and the string
 * rewrites that tidy stored HTML. Documents go through documentDeltaHtml and back through the
 * reader, and must return equal; reader and writer are then each held to fixed expectations,
 * including for markup that could run or load something. The cleanup functions are compared as
 * plain strings, with no Delta involved. Cases sit in tables inside each test and share nothing
 * but the PNG helper, so their order has no effect.
 */
#include "core/rich_text/delta_html_writer.h"
#include "core/rich_text/document_delta_text.h"
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/stored_html_cleanup.h"

#include "rich_text_test_json.h"

#include <gtest/gtest.h>

using namespace oravela;

namespace {

Delta htmlToDocument(const QString& html) { return RichTextContent::htmlToDelta().convert(html); }

const char* const kPngSource = "data:image/png;base64,iVBORw0KGgo=";

// QByteArray::replace is case-sensitive and changes each occurrence, so a case may hold several
// pictures but must not use the capitals PNG for anything else. The result owns its bytes: a
// pointer from constData lasts only as long as the array it came from.
QByteArray withPng(const char* json) { return QByteArray(json).replace("PNG", kPngSource); }

} // namespace

TEST(HtmlRoundTripTest, EveryToolbarFormatSurvivesHtmlAndBack)
{
    // Equality is exact, so each document has to be written in the form the reader produces, with
    // neighbouring text of equal format in one operation and line formats on the line break. The
    // text cases catch escaping errors: a literal &amp; typed by the user must come back as those
    // five characters, not as a single ampersand. The table is JSON inside a JSON string, which is
    // why its quotes and line breaks carry extra backslashes.
    const char* const documents[] = {
        // Inline formats, alone and together.
        R"([{"insert":"negrito","attributes":{"bold":true}},{"insert":" itálico","attributes":{"italic":true}},{"insert":" sub","attributes":{"underline":true}},{"insert":" riscado","attributes":{"strike":true}},{"insert":"\n"}])",
        R"([{"insert":"cor","attributes":{"color":"#1E88E5"}},{"insert":"marca","attributes":{"background":"#ffff00"}},{"insert":"\n"}])",
        R"([{"insert":"a","attributes":{"font":"Times New Roman"}},{"insert":"b","attributes":{"font":"roboto-mono"}},{"insert":"c","attributes":{"font":"\"Courier New\", monospace"}},{"insert":"\n"}])",
        R"([{"insert":"p","attributes":{"size":"small"}},{"insert":"g","attributes":{"size":"large"}},{"insert":"e","attributes":{"size":"huge"}},{"insert":"n","attributes":{"size":"14"}},{"insert":"\n"}])",
        R"([{"insert":"site","attributes":{"link":"https://clinica.com.br/a?b=1&c=2"}},{"insert":" e "},{"insert":"mail","attributes":{"link":"mailto:a@b.com","bold":true}},{"insert":"\n"}])",
        R"([{"insert":"tudo","attributes":{"bold":true,"italic":true,"underline":true,"strike":true,"color":"#C62828","background":"#FFF59D","font":"Arial","size":"large","link":"https://x.org"}},{"insert":"\n"}])",
        R"([{"insert":"translúcido","attributes":{"color":"#CC112233"}},{"insert":"\n"}])",
        // Line formats.
        R"([{"insert":"Título"},{"insert":"\n","attributes":{"header":1}},{"insert":"Sub"},{"insert":"\n","attributes":{"header":2}},{"insert":"Menor"},{"insert":"\n","attributes":{"header":3,"align":"center"}}])",
        R"([{"insert":"e"},{"insert":"\n","attributes":{"align":"left"}},{"insert":"c"},{"insert":"\n","attributes":{"align":"center"}},{"insert":"d"},{"insert":"\n","attributes":{"align":"right"}},{"insert":"j"},{"insert":"\n","attributes":{"align":"justify"}}])",
        R"([{"insert":"um"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"dois"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"ponto"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"feito"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"a fazer"},{"insert":"\n","attributes":{"list":"unchecked"}}])",
        R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered","indent":1}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet","indent":3}},{"insert":"d"},{"insert":"\n","attributes":{"list":"bullet"}}])",
        R"([{"insert":"x"},{"insert":"\n","attributes":{"list":"bullet","indent":2}}])",
        R"([{"insert":"citação"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"recuo"},{"insert":"\n","attributes":{"indent":2}},{"insert":"item citado"},{"insert":"\n","attributes":{"list":"ordered","blockquote":true}}])",
        R"([{"insert":"int x = 1;"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"  y();"},{"insert":"\n","attributes":{"code-block":true}}])",
        // Text HTML would change: blanks, reserved characters, empty lines.
        R"([{"insert":"  dois  espaços   e\tfim  \n\n\nlinha após vazias\n"}])",
        R"([{"insert":"a < b && c > \"d\" 'e' &amp; \u00A0nbsp\n"}])",
        R"([{"insert":"a ","attributes":{"bold":true}},{"insert":" b","attributes":{"italic":true}},{"insert":" \n"}])",
        // Embeds.
        R"([{"insert":"foto "},{"insert":{"image":"PNG"}},{"insert":" fim\n"},{"insert":{"image":"PNG"},"attributes":{"link":"https://x.org"}},{"insert":"\n"}])",
        R"([{"insert":"antes\n"},{"insert":{"ovl-table":"{\"rows\":[[[{\"attributes\":{\"bold\":true},\"insert\":\"a\"},{\"insert\":\"\\n\"}],[{\"insert\":{\"image\":\"PNG\"}},{\"insert\":\"\\n\"}]]]}"}},{"insert":"\n"},{"insert":"depois\n"}])",
    };
    for (const char* json : documents) {
        SCOPED_TRACE(json);
        const Delta document = Delta::fromJson(jsonOps(withPng(json).constData()));
        const QString html = documentDeltaHtml(document);
        // The intermediate HTML is printed on failure, because a mismatch alone does not tell
        // whether the writer or the reader lost the format.
        EXPECT_EQ(htmlToDocument(html), document) << html.toStdString();
    }
}

TEST(HtmlReaderTest, BlocksLinesAndBlanksReadAsABrowserShowsThem)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* ops;
    };
    // Some results differ from a browser or are easy to misread. Sections do not break lines,
    // while code elements do. An unclosed h2 still formats the paragraph after it, so both lines
    // get header 2. Colours with transparency put alpha first: 0.5 of 255 rounds to 128, hex 80,
    // giving #800000FF. The references case uses an ordinary literal, since a raw one would leave
    // \U0001F600 undecoded. Markup without content gives no operations at all, not a lone line
    // break.
    const Case cases[] = {
        { "paragraphs", "<p>a</p><p>b</p>", R"([{"insert":"a\nb\n"}])" },
        { "nested divisions", "<div>a<div>b</div>c</div>", R"([{"insert":"a\nb\nc\n"}])" },
        { "only the listed elements are blocks", "<section>a</section><section>b</section>", R"([{"insert":"ab\n"}])" },
        { "table cells are lines", "<table><tr><td>a</td><td>b</td></tr></table>", R"([{"insert":"a\nb\n"}])" },
        { "code element is a block", "<p>use <code>x</code> aqui</p>",
            R"([{"insert":"use\n"},{"insert":"x","attributes":{"code":true}},{"insert":"\naqui\n"}])" },
        { "line breaks", "<p>a<br>b<br/></p><p><br></p>", R"([{"insert":"a\nb\n\n"}])" },
        { "blanks collapse", "<p>\n  a \t\n b  </p>", R"([{"insert":"a b\n"}])" },
        { "references decode once", "<p>a &amp;lt; b &#233;&#x1F600; &copy; &bogus;</p>",
            "[{\"insert\":\"a &lt; b \u00E9\U0001F600 \u00A9 &bogus;\\n\"}]" },
        { "nested lists", "<ul><li>a<ol><li>b</li></ol></li><li data-checked=\"true\">c</li></ul>",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered","indent":1}},{"insert":"c"},{"insert":"\n","attributes":{"list":"checked"}}])" },
        { "paragraph inside an item", "<ol><li><p>a</p></li></ol>",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}}])" },
        { "preformatted lines", "<pre>\nx  = 1\n  y</pre>",
            R"([{"insert":"x  = 1"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"  y"},{"insert":"\n","attributes":{"code-block":true}}])" },
        { "span styles",
            R"~(<p><span style="font-weight:700;font-style:italic;text-decoration:underline line-through;color:rgb(255, 0, 0);background-color:rgba(0,0,255,0.5)">a</span></p>)~",
            R"([{"insert":"a","attributes":{"bold":true,"italic":true,"underline":true,"strike":true,"color":"#FF0000","background":"#800000FF"}},{"insert":"\n"}])" },
        { "span can undo bold", R"(<b><span style="font-weight:normal">a</span>b</b>)",
            R"([{"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"\n"}])" },
        { "legacy align attribute", R"(<p align="right">a</p>)",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"align":"right"}}])" },
        { "unclosed elements", "<h2>T<p>a",
            R"([{"insert":"T"},{"insert":"\n","attributes":{"header":2}},{"insert":"a"},{"insert":"\n","attributes":{"header":2}}])" },
        { "comments and declarations skipped", "<!DOCTYPE html><p>a<!-- x -->b<?php echo 1 ?></p>",
            R"([{"insert":"ab\n"}])" },
        { "a lone angle bracket is text", "<p>1 < 2 e 3 <= 4</p>", R"([{"insert":"1 < 2 e 3 <= 4\n"}])" },
        { "truncated tag stays text", "<p>a</p><p cla", R"([{"insert":"a\n<p cla\n"}])" },
        { "unterminated quote stays text", R"(<p title="x>abc</p>)", R"([{"insert":"<p title=\"x>abc\n"}])" },
        { "unterminated comment stays text", "a<!-- b", R"([{"insert":"a<!-- b\n"}])" },
        { "no content", "<p></p><div> </div>", "[]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The literals hold UTF-8 bytes, so they are decoded explicitly before reading. Both sides
        // are compared as Delta values, which keeps the layout of the expected JSON out of the
        // result.
        EXPECT_EQ(htmlToDocument(QString::fromUtf8(c.html)), deltaOf(c.ops));
    }
}

TEST(HtmlReaderTest, UntrustedHtmlLosesEverythingThatRunsOrLoads)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* ops;
    };
    // These two arrays need names that outlive the table: the cases keep bare pointers into them,
    // and a temporary would be gone before the loop runs.
    const QByteArray inlinePng = withPng(R"~(<p>a<img src="PNG" onerror="alert(1)"></p>)~");
    const QByteArray inlinePngOps = withPng(R"([{"insert":"a"},{"insert":{"image":"PNG"}},{"insert":"\n"}])");
    // Script, style and frame elements lose their content too, while a form loses only its tags
    // and keeps its text. Styles are filtered by declaration: color:red survives beside a
    // background-image that is dropped. Two cases hide the word being checked: &#x09; decodes to a
    // tab inside javascript, which browsers ignore in a URL, and \72 is the CSS escape for the
    // letter r. Both lose the attribute and keep the text.
    const Case cases[] = {
        { "script", "<p>a<script>alert('<p>x</p>')</script>b</p>", R"([{"insert":"ab\n"}])" },
        { "unclosed script swallows the rest", "<p>a</p><script>document.write('b')", R"([{"insert":"a\n"}])" },
        { "style element", "<style>p{background:url(http://x/t.png)}</style><p>a</p>", R"([{"insert":"a\n"}])" },
        { "frame", R"(<p>a<iframe src="https://x.org">fallback</iframe></p>)", R"([{"insert":"a\n"}])" },
        { "event attributes", R"~(<p onclick="steal()" onmouseover="x()">a</p>)~", R"([{"insert":"a\n"}])" },
        { "remote picture", R"(<p>a<img src="http://rastreio.example/p.gif">b</p>)", R"([{"insert":"ab\n"}])" },
        { "svg picture data", R"(<p><img src="data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9YWxlcnQoMSk+">a</p>)",
            R"([{"insert":"a\n"}])" },
        { "inline picture kept", inlinePng.constData(), inlinePngOps.constData() },
        { "script link", R"~(<a href="javascript:alert(1)">a</a>)~", R"([{"insert":"a\n"}])" },
        { "script link with entities", R"~(<a href="jav&#x09;ascript:alert(1)">a</a>)~", R"([{"insert":"a\n"}])" },
        { "web link kept", R"(<a href=" https://x.org/a?b=1&amp;c=2 ">a</a>)",
            R"([{"insert":"a","attributes":{"link":"https://x.org/a?b=1&c=2"}},{"insert":"\n"}])" },
        { "background picture", R"~(<span style="background:url(http://x/t.png)">a</span>)~", R"([{"insert":"a\n"}])" },
        { "picture in a colour", R"~(<span style="color:red;background-image:url(x)">a</span>)~",
            R"([{"insert":"a","attributes":{"color":"red"}},{"insert":"\n"}])" },
        { "script in a style", R"(<span style="font-family:expression(alert(1));color:#00FF00">a</span>)",
            R"([{"insert":"a","attributes":{"color":"#00FF00"}},{"insert":"\n"}])" },
        { "escaped style", R"(<span style="color:\72 ed">a</span>)", R"([{"insert":"a\n"}])" },
        { "objects and forms", R"(<object data="x.swf"></object><form action="http://x"><input value="v">a</form>)",
            R"([{"insert":"a\n"}])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Delta document = htmlToDocument(QString::fromUtf8(c.html));
        EXPECT_EQ(document, deltaOf(c.ops));
        // The document is written out again so that the final HTML is checked as well as the
        // operations.
        const QString html = documentDeltaHtml(document);
        // This is a plain substring search that ignores case, so a new case whose kept text
        // contains one of these words, even as harmless prose, would fail here.
        for (const char* unsafe : { "script", "onclick", "onerror", "iframe", "http://rastreio", "url(", "svg" })
            EXPECT_FALSE(html.contains(QLatin1StringView(unsafe), Qt::CaseInsensitive)) << html.toStdString();
    }
}

TEST(HtmlWriterTest, WritesOnlySafeMarkupWhateverTheDeltaHolds)
{
    // Deltas that skipped the sanitiser (templates built by hand, old records) must still give safe HTML.
    const QString html = documentDeltaHtml(jsonOps(R"~([
        {"insert":"<script>alert(1)</script>"},
        {"insert":"a","attributes":{"link":"javascript:alert(1)"}},
        {"insert":"b","attributes":{"color":"red;background:url(http://x/t.png)","font":"x;background:url(y)","size":"1px;x:url(z)"}},
        {"insert":{"image":"http://x/t.png"}},
        {"insert":{"image":"x\" onerror=\"alert(1)"}},
        {"insert":"\n","attributes":{"align":"center;background:url(x)","header":"1"}}])~"));
    // The script element was inserted as text, so it appears escaped. The letters a and b stay,
    // but the link, colour, font and size are all refused, leaving not even a span around them.
    // Both pictures vanish. The line is a plain paragraph because the align value carries extra
    // CSS and the header is the string "1", not a number.
    EXPECT_EQ(html, QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt;ab</p>"));
}

TEST(HtmlWriterTest, DocumentsPutTablesBetweenParagraphsAndSkipUnknownEmbeds)
{
    // The table comes from DocumentTableData itself, and so does its expected HTML below, so this
    // test checks where a table is placed and not how its cells are drawn.
    const QString table = DocumentTableData::empty().encode();
    const QJsonArray ops { QJsonObject { { "insert", "a\n" } },
        QJsonObject { { "insert", QJsonObject { { "ovl-table", table } } } }, QJsonObject { { "insert", "\n" } },
        QJsonObject { { "insert", QJsonObject { { "ovl-table", "{\"rows\":[]}" } } } },
        QJsonObject { { "insert", "\n" } }, QJsonObject { { "insert", QJsonObject { { "video", "x" } } } },
        QJsonObject { { "insert", "b\n" } } };
    // The line break after a table embed belongs to the table and must not add an empty paragraph.
    // A table without rows becomes a visible notice in its own paragraph, whereas the unknown
    // video embed leaves nothing and b starts normally.
    EXPECT_EQ(documentDeltaHtml(ops),
        u"<p>a</p>" + DocumentTableData::empty().toHtml() + u"<p>Tabela inválida: revise o documento.</p><p>b</p>");
}

TEST(StoredHtmlCleanupTest, StyledFormatTagsMoveTheirStyleOntoASpan)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* expected;
    };
    // The style value is moved without being understood, so a dummy such as c will do. The new
    // span closes before the first matching end tag, which in the third case leaves b outside it.
    // The case with longer names includes stray </b>, </s> and </i> tags on purpose: if
    // blockquote, span or img were taken for b, s or i, there would be an end tag to pair with and
    // the text would change. Without any end tag the input stays as it is, since the span would
    // have no place to close.
    const Case cases[] = {
        { "bold with class and style", R"(<b class="x" style="color:red">A</b>)",
            R"(<b class="x"><span style="color:red">A</span></b>)" },
        { "attributes after the style stay", R"(<em style="font-family:Arial" id="k">A<br>B</em>)",
            R"(<em id="k"><span style="font-family:Arial">A<br>B</span></em>)" },
        { "up to the first closing tag", R"(<s style="c">a</s>b</s>)", R"(<s><span style="c">a</span></s>b</s>)" },
        { "longer names that start alike are untouched",
            R"(<blockquote style="color:red">q</blockquote><br style="x"></b><span style="y">s</span></s><img style="z"></i>)",
            R"(<blockquote style="color:red">q</blockquote><br style="x"></b><span style="y">s</span></s><img style="z"></i>)" },
        { "names match case-sensitively", R"(<B style="color:red">A</B>)", R"(<B style="color:red">A</B>)" },
        { "no closing tag", R"(<u style="c">a)", R"(<u style="c">a)" },
        { "single-quoted style untouched", R"(<i style='c'>a</i>)", R"(<i style='c'>a</i>)" },
        { "no blank before style", R"(<b data-style="c">a</b>)", R"(<b data-style="c">a</b>)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spanizeStyledFormatTags(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected));
    }
}

TEST(StoredHtmlCleanupTest, WordListGlyphsAreRemovedUpToTheNearestEnd)
{
    // Two blocks in one string show that removal stops at the nearest end marker: running on to
    // the last one would also delete the A between them. The first block contains a line break, so
    // the match has to cross lines.
    EXPECT_EQ(stripWordListGlyphs(QStringLiteral(
                  "<p><![if !supportLists]>1.\n<![endif]>A</p><p><![if !supportLists]>·<![endif]>B</p>")),
        QStringLiteral("<p>A</p><p>B</p>"));
    // An opening marker without an end removes nothing; otherwise the rest of the record would be
    // lost with it.
    EXPECT_EQ(stripWordListGlyphs(QStringLiteral("<![if !supportLists]>sem fim")),
        QStringLiteral("<![if !supportLists]>sem fim"));
}
