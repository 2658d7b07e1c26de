// The widget-free rules under the editor: formatting a selection, pasted HTML, preview texts, pictures.
#include "core/rich_text/pasted_html.h"
#include "core/rich_text/rich_copy_store.h"
#include "core/rich_text/rich_preview_text.h"
#include "core/rich_text/rich_text_format.h"
#include "core/utils/document_image.h"
#include "core/widgets/rich_text/rich_content_preview.h"

#include "rich_text_test_json.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace oravela {
namespace {

// One formatting command: the document before it, the selected range, the attribute to set and the
// document expected after it. Both documents are delta JSON read by deltaOf.
struct FormatCase
{
    const char* name;
    const char* document;
    // Character offsets with the end left out: { 3, 7 } in "um dois\n" covers "dois". Equal
    // offsets are a cursor.
    TextSelection selection;
    QString key;
    // A null value takes the attribute away instead of setting it.
    QJsonValue value;
    const char* expected;
};

TEST(RichTextFormat, FormatsTheSelectionTextOrItsLines)
{
    // Inline keys and line keys follow different rules. Line attributes live on the line break, so
    // a header with the cursor at 3 in "a\nb\n" lands on the second break, at offset 3. The list
    // case selects { 0, 3 } of "a\nb\nc\n", which stops just before the break of "b", yet that
    // line is still formatted because the selection touches it. The line of "c" stays as it was.
    const FormatCase cases[] = {
        { "bold on a word", R"([{"insert":"um dois\n"}])", { 3, 7 }, "bold", true,
            R"([{"insert":"um "},{"insert":"dois","attributes":{"bold":true}},{"insert":"\n"}])" },
        { "inline skips line breaks", R"([{"insert":"a\nb\n"}])", { 0, 3 }, "italic", true,
            R"([{"insert":"a","attributes":{"italic":true}},{"insert":"\n"},{"insert":"b","attributes":{"italic":true}},{"insert":"\n"}])" },
        { "header on the cursor's line", R"([{"insert":"a\nb\n"}])", { 3, 3 }, "header", 1,
            R"([{"insert":"a\nb"},{"insert":"\n","attributes":{"header":1}}])" },
        { "list on every touched line", R"([{"insert":"a\nb\nc\n"}])", { 0, 3 }, "list", "bullet",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c\n"}])" },
        { "null removes", R"([{"insert":"ab","attributes":{"bold":true,"color":"#FF0000"}},{"insert":"\n"}])", { 0, 2 },
            "bold", QJsonValue(), R"([{"insert":"ab","attributes":{"color":"#FF0000"}},{"insert":"\n"}])" },
        { "inline on a collapsed cursor changes nothing", R"([{"insert":"ab\n"}])", { 1, 1 }, "bold", true,
            R"([{"insert":"ab\n"}])" },
    };
    for (const FormatCase& test : cases) {
        const Delta document = deltaOf(test.document);
        // formatChange gives a change, not a new document, so it has to be composed onto the
        // document it was computed from.
        EXPECT_EQ(
            document.compose(formatChange(document, test.selection, test.key, test.value)), deltaOf(test.expected))
            << test.name;
    }
}

TEST(RichTextFormat, SelectionStyleAndIndent)
{
    const Delta document = deltaOf(
        R"([{"insert":"ab","attributes":{"bold":true,"italic":true}},{"insert":"c","attributes":{"bold":true}},{"insert":"\n","attributes":{"list":"ordered","indent":1}}])");
    // A selection reports the inline styles that all of its text has in common: "c" is not italic,
    // so italic drops out. List and indent come from the line break at offset 3, although the
    // range ends before it.
    EXPECT_EQ(compactJson(selectionStyle(document, { 0, 3 })), R"({"bold":true,"indent":1,"list":"ordered"})");
    // A cursor between "b" and "c" takes the style of the character before it, hence the italic.
    EXPECT_EQ(
        compactJson(selectionStyle(document, { 2, 2 })), R"({"bold":true,"indent":1,"italic":true,"list":"ordered"})");
    // The step is relative: 1 + 1 gives 2.
    const Delta up = document.compose(indentChange(document, { 0, 0 }, 1));
    EXPECT_EQ(up.ops().last().attributes().value(u"indent").toInt(), 2);
    const Delta down = document.compose(indentChange(document, { 0, 0 }, -1));
    // Going from 1 to 0 removes the attribute instead of storing a zero, so an unindented line has
    // just one form.
    EXPECT_FALSE(down.ops().last().attributes().contains(u"indent"));
}

TEST(PastedHtml, WordProcessorBrowserAndOnlineDocumentFragments)
{
    // Windows clipboard header, a word processor's list glyph, formatting white space between blocks.
    const QString word = QStringLiteral("Version:0.9\r\nStartHTML:0000000105\r\n<html><body>\r\n"
                                        "<p class=MsoListParagraph><![if !supportLists]>·<span> </span><![endif]>"
                                        "<b>Dipirona</b> 500 mg</p>\r\n  <p>Uso oral</p>\r\n</body></html>");
    // The bullet glyph between the conditional marks and the white space between the blocks must
    // both vanish. The closing break stays here because the plain text ends with one as well.
    EXPECT_EQ(deltaFromPastedHtml(word, QStringLiteral("Dipirona 500 mg\nUso oral\n")),
        deltaOf(R"([{"insert":"Dipirona","attributes":{"bold":true}},{"insert":" 500 mg\nUso oral\n"}])"));

    // A word from inside a paragraph does not break the line it is pasted into.
    EXPECT_EQ(deltaFromPastedHtml(QStringLiteral("<p><i>meio</i></p>"), QStringLiteral("meio")),
        deltaOf(R"([{"insert":"meio","attributes":{"italic":true}}])"));

    // The whole fragment is wrapped in a <b> whose style says font-weight:normal. The style has to
    // win over the tag, or all of the pasted text would turn bold.
    const QString online
        = QStringLiteral("<meta charset=\"utf-8\"><b style=\"font-weight:normal;\" id=\"docs-internal-guid-1234\">"
                         "<p><span>Texto </span><span style=\"font-weight:700\">forte</span></p></b><br "
                         "class=\"Apple-interchange-newline\">");
    const auto pasted = deltaFromPastedHtml(online, QStringLiteral("Texto forte"));
    ASSERT_TRUE(pasted);
    // The first operation holds "Texto ", which lies outside the 700 span. If the wrapper counted
    // as bold, it would show here.
    EXPECT_FALSE(pasted->ops().first().attributes().contains(u"bold")) << compactJson(pasted->toJson()).toStdString();

    // The HTML glued two lines the plain text keeps apart: the plain text wins.
    EXPECT_FALSE(deltaFromPastedHtml(QStringLiteral("<span>A</span><span>B</span>"), QStringLiteral("A\nB")));
}

TEST(PastedHtml, DropsScriptLinksAndRemotePictures)
{
    // Two links with schemes that must go, one that must stay, and pictures from a web address and
    // a network share. The link texts are kept in the plain text, so the HTML still has to agree
    // with "x y z".
    const auto pasted = deltaFromPastedHtml(
        QStringLiteral("<p><a href=\"javascript:alert(1)\">x</a> <a href=\"file:///etc/passwd\">y</a> "
                       "<a href=\"https://ok.example\">z</a><img src=\"http://tracker.example/p.png\">"
                       "<img src=\"\\\\server\\share\\p.png\"></p>"),
        QStringLiteral("x y z\n"));
    ASSERT_TRUE(pasted);
    const QString json = compactJson(pasted->toJson());
    EXPECT_FALSE(json.contains(u"javascript")) << json.toStdString();
    EXPECT_FALSE(json.contains(u"file:")) << json.toStdString();
    EXPECT_TRUE(json.contains(u"https://ok.example")) << json.toStdString();
    // Searches for the quoted key, which finds a picture embed in any operation.
    EXPECT_FALSE(json.contains(u"\"image\"")) << json.toStdString();
}

TEST(RichCopyStore, GivesTheCopyBackOnlyForTheSameText)
{
    RichCopyStore store;
    // A lone picture is just U+FFFC as plain text. That text is the only thing a later paste can
    // be matched by.
    store.remember({ deltaOf(R"([{"insert":{"image":"data:image/png;base64,AA=="}}])"), QStringLiteral("\uFFFC") });
    EXPECT_TRUE(store.deltaFor(QStringLiteral("\uFFFC")));
    EXPECT_FALSE(store.deltaFor(QStringLiteral("outro")));
    store.clear();
    // After clear even the matching text finds nothing.
    EXPECT_FALSE(store.deltaFor(QStringLiteral("\uFFFC")));
}

TEST(RichPreviewText, InlineAndPlainTextsOfStoredHtml)
{
    EXPECT_EQ(htmlToInlineText(QStringLiteral("<p>a</p><p>b</p><p>c</p>")), QStringLiteral("a • b • c"));
    EXPECT_EQ(htmlToPlainText(QStringLiteral("<ul><li>um</li><li>dois</li></ul>")), QStringLiteral("- um\n- dois"));
    // Four empty paragraphs shrink to a single blank line.
    EXPECT_EQ(
        htmlToPlainText(QStringLiteral("<p>a</p><p></p><p></p><p></p><p></p><p>b</p>")), QStringLiteral("a\n\nb"));
    // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and must not go on to "<". Names the
    // decoder does not know stay as written, and so does a number above the last Unicode code
    // point, 0x10FFFF. 65 is "A" and hexadecimal 42 is "B".
    const std::pair<QString, QString> entities[] = {
        { QStringLiteral("&amp;lt;"), QStringLiteral("&lt;") },
        { QStringLiteral("&Eacute;"), QStringLiteral("É") },
        { QStringLiteral("&egrave;"), QStringLiteral("&egrave;") },
        { QStringLiteral("&#65;&#x42;"), QStringLiteral("AB") },
        { QStringLiteral("&#99999999;"), QStringLiteral("&#99999999;") },
    };
    for (const auto& [text, expected] : entities)
        EXPECT_EQ(decodePreviewEntities(text), expected) << text.toStdString();
}

TEST(RichPreviewText, ColoursOnADarkTheme)
{
    // A highlight stays and gets black text, since the light text of a dark theme would be hard to
    // read on yellow.
    EXPECT_EQ(stripInlineColors(QStringLiteral("<span style=\"background-color:#ffff00\">x</span>")),
        QStringLiteral("<span style=\"background-color:#ffff00;color:#000\">x</span>"));
    // Without a highlight the text colour goes, so the theme's own colour applies. The other
    // declarations stay.
    EXPECT_EQ(stripInlineColors(QStringLiteral("<span style=\"color:red;font-weight:bold\">x</span>")),
        QStringLiteral("<span style=\"font-weight:bold\">x</span>"));
    // A transparent background counts as none, so both declarations are dropped and an empty style
    // attribute remains.
    EXPECT_EQ(stripInlineColors(QStringLiteral("<span style=\"background:transparent;color:red\">x</span>")),
        QStringLiteral("<span style=\"\">x</span>"));
    EXPECT_EQ(stripInlineColors(QStringLiteral("<font face=\"x\" color=\"#f00\">y</font>")),
        QStringLiteral("<font face=\"x\">y</font>"));

    // A stored delta follows the same rule.
    const std::pair<const char*, const char*> deltas[] = {
        { R"([{"insert":"x","attributes":{"background":"#ffff00"}}])",
            R"([{"insert":"x","attributes":{"background":"#ffff00","color":"#000000"}}])" },
        { R"([{"insert":"x","attributes":{"background":"#ffff00","color":"#ff0000"}}])",
            R"([{"insert":"x","attributes":{"background":"#ffff00","color":"#ff0000"}}])" },
        { R"([{"insert":"x","attributes":{"color":"#ff0000","bold":true}}])",
            R"([{"insert":"x","attributes":{"bold":true}}])" },
        { R"([{"insert":"x","attributes":{"background":"transparent","color":"#ff0000"}}])", R"([{"insert":"x"}])" },
        { R"([{"insert":"x","attributes":{"background":""}}])", R"([{"insert":"x"}])" },
    };
    // Black is added only where a highlight has no text colour of its own: the red on yellow
    // stays. An empty background is treated like a transparent one and removed.
    for (const auto& [stored, shown] : deltas)
        EXPECT_EQ(darkThemeDelta(deltaOf(stored)), deltaOf(shown)) << stored;
}

// Makes a PNG in memory. A single colour compresses to very little even at 4000 by 3000, while
// noise hardly compresses, so the flag chooses between a small and a large file of the same
// dimensions.
QByteArray documentImageTestPng(int width, int height, bool noise = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (noise) {
        // The fixed seed gives the same pixels, and so the same file size, on each run.
        QRandomGenerator random(7);
        for (int y = 0; y < height; ++y) {
            // Format_RGB32 stores four bytes per pixel, which is what lets a scan line be written
            // as QRgb values.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = random.generate();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSize documentImageSizeOf(const QString& uri)
{
    // A check that does not return, because ASSERT_TRUE works only in functions without a return
    // value.
    EXPECT_TRUE(uri.startsWith(u"data:image/png;base64,"));
    // The prefix "data:image/png;base64," is 22 characters long. Data that does not decode gives a
    // null image of size 0 by 0, so the caller's comparison fails.
    return QImage::fromData(QByteArray::fromBase64(uri.mid(22).toLatin1()), "PNG").size();
}

TEST(DocumentImage, BoundsThePictureAndItsFile)
{
    // The longer side is brought to 1200 and the other follows: 1200 / 4000 is 0.3, and 3000 * 0.3
    // is 900.
    EXPECT_EQ(documentImageSizeOf(documentImageDataUri(documentImageTestPng(4000, 3000))), QSize(1200, 900));
    EXPECT_EQ(documentImageSizeOf(documentImageDataUri(documentImageTestPng(3000, 4000))), QSize(900, 1200));
    // Smaller pictures are not enlarged.
    EXPECT_EQ(documentImageSizeOf(documentImageDataUri(documentImageTestPng(800, 600))), QSize(800, 600));
    // Scaling a height of 1 by 0.3 would round to 0, an empty picture, so a side stays at least 1.
    EXPECT_EQ(documentImageSizeOf(documentImageDataUri(documentImageTestPng(4000, 1))), QSize(1200, 1));
    EXPECT_EQ(documentImageSizeOf(documentImageDataUri(documentImageTestPng(1, 4000))), QSize(1, 1200));

    // Turns the outcome into a string to compare: empty when the picture is accepted, the user's
    // message for a DocumentImageError, and "other" for any other standard exception.
    const auto messageOf = [](const QByteArray& bytes) {
        try {
            documentImageDataUri(bytes);
        } catch (const DocumentImageError& error) {
            return error.userMessage();
        } catch (const std::exception&) {
            return QStringLiteral("other");
        }
        return QString();
    };
    QByteArray exact = documentImageTestPng(10, 10);
    // Pads a tiny picture with zero bytes to exactly the limit. The padding comes after the end of
    // the PNG data, so the picture still decodes and only the file size is being tried.
    exact.append(QByteArray(kDocumentImageMaxFileBytes - exact.size(), '\0'));
    EXPECT_EQ(messageOf(exact), QString());
    // The limit itself is allowed and one byte more is not.
    EXPECT_EQ(messageOf(exact + '\0'), QStringLiteral("Escolha uma imagem de até 5 MB."));
    EXPECT_EQ(messageOf(QByteArray("not a picture")), QStringLiteral("other"));
    // 1200 by 1200 pixels of noise at 3 bytes each make about 4.3 MB. The file passes the first
    // size check and no scaling is needed, so the refusal comes from the second one, on the
    // result, with its own message.
    EXPECT_EQ(messageOf(documentImageTestPng(1200, 1200, true)),
        QStringLiteral("A imagem ficou muito grande. Escolha uma versão menor."));
}

} // namespace
} // namespace oravela
