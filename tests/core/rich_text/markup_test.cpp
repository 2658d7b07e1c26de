/*
 * Checks the lightweight markups at both ends: Delta operations going out as WhatsApp text, and
 * Markdown coming in as operations or as HTML. The outgoing cases fix the markers, line prefixes
 * and numbering. The incoming ones also fix when a text counts as Markdown at all, and that raw
 * HTML and refused links end up as text. The last tests call MarkdownToHtml::render directly, for
 * code span rules and for very long or deeply nested input.
 */
#include "core/rich_text/markdown_to_html.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/whatsapp_markup.h"

#include "rich_text_test_json.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(WhatsAppMarkupTest, FormatsBecomeMarkersAndLinesGetTheirPrefixes)
{
    struct Case
    {
        const char* name;
        const char* ops;
        const char* text;
    };
    // Markers wrap the trimmed text, so a bold " b " gives its blanks back outside the stars;
    // WhatsApp does not format a star followed by a blank. With all four formats the backtick is
    // innermost, then the tilde, the underscore and the star. The item counter runs over
    // consecutive numbered lines and starts again at 1 after a plain line or a bullet. The quote
    // prefix comes before the list prefix, as in "> 1. a".
    const Case cases[] = {
        { "bold word", R"([{"insert":"Olá","attributes":{"bold":true}},{"insert":"\n"}])", "*Olá*" },
        { "blanks stay outside the markers",
            R"([{"insert":"a"},{"insert":" b ","attributes":{"bold":true}},{"insert":"c\n"}])", "a *b* c" },
        { "blanks only stay unmarked",
            R"([{"insert":"a"},{"insert":"  ","attributes":{"bold":true}},{"insert":"c\n"}])", "a  c" },
        { "markers nest from the inside out",
            R"([{"insert":"x","attributes":{"bold":true,"italic":true,"strike":true,"code":true}},{"insert":"\n"}])",
            "*_~`x`~_*" },
        { "other formats dropped",
            R"([{"insert":"x","attributes":{"underline":true,"color":"#FF0000","size":"huge"}},{"insert":"\n","attributes":{"header":1,"align":"center"}}])",
            "x" },
        { "numbered items",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"c"},{"insert":"\n","attributes":{"list":"ordered"}}])",
            "1. a\n2. b\n3. c" },
        { "numbering restarts after a plain line",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"p\nb"},{"insert":"\n","attributes":{"list":"ordered"}}])",
            "1. a\np\n1. b" },
        { "numbering restarts after a bullet",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"x"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered"}}])",
            "1. a\n- x\n1. b" },
        { "checklists have no prefix", R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"checked"}}])", "a" },
        { "quoted bullet", R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet","blockquote":true}}])",
            "> - a" },
        { "quoted numbered item",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered","blockquote":true}}])", "> 1. a" },
        { "link after its text", R"([{"insert":"site","attributes":{"link":"https://x.org"}},{"insert":"\n"}])",
            "site (https://x.org)" },
        { "link that is its own text",
            R"([{"insert":"https://x.org","attributes":{"link":"https://x.org"}},{"insert":"\n"}])", "https://x.org" },
        { "embeds contribute nothing",
            R"([{"insert":"a "},{"insert":{"image":"x"}},{"insert":"b","attributes":{"bold":true}},{"insert":{"ovl-table":"{}"}},{"insert":"\n"}])",
            "a *b*" },
        { "user's own markers pass through", R"([{"insert":"2*3 = 6_ ~x~\n"}])", "2*3 = 6_ ~x~" },
        { "trailing lines removed, leading kept", R"([{"insert":"\n  a\n\n\n"}])", "\n  a" },
        { "only line breaks", R"([{"insert":"\n\n\n"}])", "" },
        { "entries that are not text operations", R"([5,{"retain":3},{"insert":"a\n"}])", "a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array goes in without passing through Delta, so entries such as 5 or a retain reach
        // the converter and it has to skip them itself.
        EXPECT_EQ(quillDeltaToWhatsApp(jsonOps(c.ops)), QString::fromUtf8(c.text));
    }
}

TEST(AiMarkdownTest, MarkdownBecomesFormattedOperations)
{
    struct Case
    {
        const char* name;
        const char* markdown;
        const char* ops; // nullptr: not Markdown
    };
    // The first two cases must give no operations: single-star emphasis is too common in prose to
    // mark a text as Markdown, while a bold word or a heading is enough. Later cases therefore
    // often open with **x** just to pass that test. Code spans come out as a monospace font, not
    // as a code attribute. In the last two cases a refused link leaves its words behind, but a
    // picture goes entirely, together with the blank before it.
    const Case cases[] = {
        { "plain sentence", "Paciente estável, sem queixas.", nullptr },
        { "emphasis alone is not enough", "Use *com cuidado* apenas.", nullptr },
        { "bold word at the start", "**Nota** do dia",
            R"([{"insert":"Nota","attributes":{"bold":true}},{"insert":" do dia\n"}])" },
        { "heading", "# Resumo\nTexto",
            R"([{"insert":"Resumo"},{"insert":"\n","attributes":{"header":1}},{"insert":"Texto\n"}])" },
        { "lines of a paragraph stay lines", "**Queixa:** dor\n**Conduta:** repouso",
            R"([{"insert":"Queixa:","attributes":{"bold":true}},{"insert":" dor\n"},{"insert":"Conduta:","attributes":{"bold":true}},{"insert":" repouso\n"}])" },
        { "bullets and nesting", "- a\n- b\n  - c\n* d",
            R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"d"},{"insert":"\n","attributes":{"list":"bullet"}}])" },
        { "numbered list then paragraph", "1. um\n2. dois\n\nFim",
            R"([{"insert":"um"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"dois"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"Fim\n"}])" },
        { "inline formats", "# T\nTexto *itálico*, ~~riscado~~, `código` e [site](https://x.org).",
            R"([{"insert":"T"},{"insert":"\n","attributes":{"header":1}},{"insert":"Texto "},{"insert":"itálico","attributes":{"italic":true}},{"insert":", "},{"insert":"riscado","attributes":{"strike":true}},{"insert":", "},{"insert":"código","attributes":{"font":"monospace"}},{"insert":" e "},{"insert":"site","attributes":{"link":"https://x.org"}},{"insert":".\n"}])" },
        { "bold italic", "***x*** e **a *b* c**",
            R"([{"insert":"x","attributes":{"bold":true,"italic":true}},{"insert":" e "},{"insert":"a ","attributes":{"bold":true}},{"insert":"b","attributes":{"bold":true,"italic":true}},{"insert":" c","attributes":{"bold":true}},{"insert":"\n"}])" },
        { "quote", "> citação\n- item",
            R"([{"insert":"citação"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}}])" },
        { "unclosed markers stay text", "- **a e *b",
            R"([{"insert":"**a e *b"},{"insert":"\n","attributes":{"list":"bullet"}}])" },
        { "raw HTML is text", "**x** <script>alert(1)</script><img src=x onerror=y>",
            R"([{"insert":"x","attributes":{"bold":true}},{"insert":" <script>alert(1)</script><img src=x onerror=y>\n"}])" },
        { "unsafe link and picture dropped", "**x** [a](javascript:alert(1)) ![b](http://x/t.png)",
            R"([{"insert":"x","attributes":{"bold":true}},{"insert":" a\n"}])" },
        { "mail link kept, relative link dropped", "**x** [m](mailto:a@b.com) [r](/v1/files/1)",
            R"([{"insert":"x","attributes":{"bold":true}},{"insert":" "},{"insert":"m","attributes":{"link":"mailto:a@b.com"}},{"insert":" r\n"}])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = RichTextContent::opsFromAiMarkdown(QString::fromUtf8(c.markdown));
        // Whether there is a result at all is compared first, and a mismatch ends the test here,
        // before deltaOf could be handed a null pointer.
        ASSERT_EQ(ops.has_value(), c.ops != nullptr);
        // For the cases that are not Markdown both sides are empty and there is nothing further to
        // compare.
        if (ops) {
            EXPECT_EQ(Delta::fromJson(*ops), deltaOf(c.ops));
        }
    }
}

TEST(MarkdownToHtmlTest, CodeSpansCloseOnARunAsLong)
{
    const QString code = QStringLiteral("<span style=\"font-family:monospace\">");
    // A code span closes only on a run of backticks of the same length. In ``b`c`` the single
    // backtick is therefore content, and in `a`` nothing closes. An opening run without a partner
    // stays text but does not block later ones, so `e` is still code after the two loose
    // backticks. The star inside backticks must not pair with the bold markers around it.
    const struct
    {
        const char* markdown;
        QString html;
    } cases[] = {
        { "`a` e ``b`c``", "<p>" + code + "a</span> e " + code + "b`c</span></p>" },
        { "``sem fim `e` depois", "<p>``sem fim " + code + "e</span> depois</p>" },
        { "`a``", "<p>`a``</p>" },
        { "**a `*` b**", "<p><strong>a " + code + "*</span> b</strong></p>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkdownToHtml::render(QString::fromUtf8(c.markdown)), c.html) << c.markdown;
}

// Shapes that made the old reader scan to the end again and again, or nest without end: each is read once
// and comes out as the text it is (the bench has the times).
TEST(MarkdownToHtmlTest, LongHostileShapesComeOutAsTheirText)
{
    // At this count even the short units make inputs of 40000 to 200000 characters, where work
    // that grows with the square of the length would be plainly felt.
    constexpr int times = 40000;
    for (const char* unit : { "[", "[a](", "(", "![x](", "a_b_", "*a *" }) {
        SCOPED_TRACE(unit);
        const QString text = QString::fromUtf8(unit).repeated(times);
        // No unit contains a character that HTML escapes, so the expected body is the input itself
        // and a single emphasis or link tag anywhere would fail the comparison.
        EXPECT_EQ(MarkdownToHtml::render(text), "<p>" + text.toHtmlEscaped() + "</p>");
    }
    // Spans inside spans, far deeper than any text needs: the deepest ones stay text, nothing overflows.
    const QString deep = QStringLiteral("**[").repeated(times) + u'x' + QStringLiteral("](y)**").repeated(times);
    const QString html = MarkdownToHtml::render(deep);
    // The outermost bold must still be recognised, so giving up on formatting for the whole text
    // would not pass.
    EXPECT_TRUE(html.startsWith(u"<p><strong>"));
    // The x is the innermost character, and no tag expected here contains that letter, so finding
    // it shows that text below the deepest formatted level is kept.
    EXPECT_TRUE(html.contains(u'x'));
    const QString stars = QString(times, u'*') + u'a' + QString(times, u'*');
    // Only one adjacent pair of strong and em is required. How many of the 40000 stars on each
    // side become tags is left open, so a change of the nesting limit does not break this check.
    EXPECT_TRUE(MarkdownToHtml::render(stars).contains(u"<strong><em>"));
}
