// Stored HTML shaped to be slow or deep still reads fully and keeps its text, and nesting far past any
// real document is read flat without losing what was said outside it.

#include "core/rich_text/rich_text_content.h"

#include "hostile_html.h"
#include "rich_text_test_json.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QString plainTextOf(const Delta& delta) { return delta.plainText(); }

Delta readHtml(const QString& html) { return RichTextContent::htmlToDelta().convert(html); }

} // namespace

TEST(HostileHtmlTest, EveryShapeReadsWholeWithItsTextKept)
{
    for (const HostileHtmlShape& shape : hostileHtmlShapes()) {
        SCOPED_TRACE(shape.name);
        const QString html = hostileHtml(shape, 128 * 1024);
        // ASSERT_TRUE comes before the dereference on the next line, since reading an empty
        // optional is undefined behaviour. It also leaves the whole test at the first shape that
        // gives no operations.
        const auto ops = RichTextContent::opsFromStoredText(html);
        ASSERT_TRUE(ops.has_value());
        EXPECT_FALSE(ops->isEmpty());
    }
}

TEST(HostileHtmlTest, TheReadingWorkGrowsInProportionToTheInput)
{
    for (const HostileHtmlShape& shape : hostileHtmlShapes()) {
        SCOPED_TRACE(shape.name);
        HtmlReadingWork single;
        HtmlReadingWork twice;
        RichTextContent::htmlToDelta().convert(hostileHtml(shape, 64 * 1024), &single);
        RichTextContent::htmlToDelta().convert(hostileHtml(shape, 128 * 1024), &twice);
        // A floor of 32768 steps for the smaller input keeps the ratio below meaningful: a counter
        // that hardly moved would say nothing about growth.
        EXPECT_GE(single.steps, 64 * 1024 / 2);
        // Doubling the input doubles linear work and quadruples quadratic work, so a bound of
        // three tells them apart and leaves room for fixed costs.
        EXPECT_LT(twice.steps, 3 * single.steps) << single.steps << " steps, then " << twice.steps;
    }
}

TEST(HostileHtmlTest, MarkupThatNeverEndsStaysText)
{
    struct Case
    {
        const char* name;
        QString html;
    };
    // None of these strings holds a closing angle bracket, so no tag or comment is ever complete
    // and the reader has to give back each character as text.
    const Case cases[] = {
        { "unclosed comments", QStringLiteral("<!--a").repeated(20000) },
        { "tags without their end", QStringLiteral("<b x").repeated(20000) },
        { "names without an end", QStringLiteral("<b").repeated(20000) },
        { "a quote that never closes", QStringLiteral("<b x='").repeated(20000) },
        { "end tags without their end", QStringLiteral("</b").repeated(20000) },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(plainTextOf(readHtml(test.html)), test.html + u'\n');
    }
}

TEST(HostileHtmlTest, NestingPastTheLimitIsReadFlatAndClosesRight)
{
    struct Case
    {
        const char* name;
        QString html;
        const char* ops;
    };
    // The spans carry no style, so they add no attributes, and the expected operations show just
    // what the b element outside them does.
    const QString deepSpans = QStringLiteral("<span>").repeated(300);
    const QString closeSpans = QStringLiteral("</span>").repeated(300);
    const Case cases[] = {
        { "formats outside the deep part", u"<b>" + deepSpans + u"x" + closeSpans + u"</b>y",
            R"([{"insert":"x","attributes":{"bold":true}},{"insert":"y\n"}])" },
        { "an end tag of a flattened element closes only it", u"<b>" + deepSpans + u"x</span>z</b>y",
            R"([{"insert":"xz","attributes":{"bold":true}},{"insert":"y\n"}])" },
        { "an end tag past the flattened ones closes them all", u"<b>" + deepSpans + u"x</b>y",
            R"([{"insert":"x","attributes":{"bold":true}},{"insert":"y\n"}])" },
        { "stray end tags close nothing", u"<i>" + QStringLiteral("</p>").repeated(5000) + u"x</i>",
            R"([{"insert":"x","attributes":{"italic":true}},{"insert":"\n"}])" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(compactJson(readHtml(test.html).toJson()), compactJson(jsonOps(test.ops)));
    }
}

TEST(HostileHtmlTest, DeepListsKeepEveryItemWithinTheIndentLimit)
{
    // No list is closed, so the nesting reaches 501 levels with one letter a per item. That letter
    // is in neither tag name, so counting it counts the items' text.
    const Delta delta = readHtml(QStringLiteral("<ul>") + QStringLiteral("<ul><li>a").repeated(500));
    int items = 0;
    for (const DeltaOp& op : delta.ops()) {
        // The list attribute sits on the operation that ends a line, so operations holding only
        // text are passed over.
        if (!op.attributes().contains(u"list"))
            continue;
        ++items;
        EXPECT_LE(op.attributes().value(u"indent").toInt(), 16);
    }
    EXPECT_EQ(plainTextOf(delta).count(u'a'), 500);
    // Without this check the indent loop would also pass if no line had been read as a list item.
    EXPECT_GE(items, 1);
}
