/*
 * Rewrites stored HTML by plain text search, without building a tree. Both public functions copy
 * the untouched stretches between matches into a new string, with a cursor marking how far the
 * input has been copied, and return the input itself when nothing matched.
 */
#include "core/rich_text/stored_html_cleanup.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/forward_search.h"

namespace oravela {

namespace {

// Rewrites every `tag` element that carries a double-quoted style preceded by a blank. Each search
// remembers its last answer, so that many unfinished tags in a row are not each searched to the end.
QString spanizeFormatTag(const QString& html, const QString& tag)
{
    const QString opening = u'<' + tag;
    const QString closing = u"</" + tag + u'>';
    ForwardSearch<QChar> tagEnds(html, u'>');
    // A second search for the same character: after a skipped tag, the next nameEnd may lie before
    // a valueEnd already asked for, so the two sequences of positions are kept apart.
    ForwardSearch<QChar> styledTagEnds(html, u'>');
    ForwardSearch<QStringView> styles(html, QStringView(u"style=\""));
    ForwardSearch<QChar> quotes(html, u'"');
    ForwardSearch<QStringView> closings(html, QStringView(closing));
    QString result;
    qsizetype copied = 0;
    qsizetype search = 0;
    while (true) {
        const qsizetype start = html.indexOf(opening, search);
        if (start < 0)
            break;
        search = start + opening.size();
        const qsizetype nameEnd = start + opening.size();
        // The name must be followed by a blank, so "b" does not match "br", and a tag without
        // attributes is passed over.
        if (nameEnd >= html.size() || !rich_text::isHtmlSpace(html[nameEnd]))
            continue;
        const qsizetype tagEnd = tagEnds.from(nameEnd);
        if (tagEnd < 0)
            break;
        qsizetype styleAt = styles.from(nameEnd);
        // Skips names that merely end in style, such as "data-style", where the character before
        // is not a blank.
        while (styleAt >= 0 && styleAt < tagEnd && !rich_text::isHtmlSpace(html[styleAt - 1]))
            styleAt = styles.from(styleAt + 1);
        if (styleAt < 0 || styleAt > tagEnd)
            continue;
        const qsizetype valueStart = styleAt + 7;
        const qsizetype valueEnd = quotes.from(valueStart);
        // The tag's end is looked for again after the closing quote, because the quoted value may
        // itself contain an end bracket.
        const qsizetype realTagEnd = valueEnd < 0 ? -1 : styledTagEnds.from(valueEnd);
        const qsizetype contentEnd = realTagEnd < 0 ? -1 : closings.from(realTagEnd + 1);
        // Nothing has been written and the copied cursor has not moved, so the skipped tag goes
        // out unchanged with the next copied stretch.
        if (contentEnd < 0)
            continue;
        result += QStringView(html).mid(copied, start - copied);
        // The blank before the style is dropped with it. For a b element with style "color:red"
        // holding "x" at the start of the text, nameEnd is 2, styleAt 3, valueStart 10, valueEnd
        // 19, realTagEnd 20 and contentEnd 22, so both attribute remainders are empty.
        result += opening + QStringView(html).mid(nameEnd, styleAt - 1 - nameEnd)
            + QStringView(html).mid(valueEnd + 1, realTagEnd - valueEnd - 1) + u'>';
        result += u"<span style=\"" + QStringView(html).mid(valueStart, valueEnd - valueStart) + u"\">"
            + QStringView(html).mid(realTagEnd + 1, contentEnd - realTagEnd - 1) + u"</span>" + closing;
        copied = contentEnd + closing.size();
        search = copied;
    }
    if (copied == 0)
        return html;
    result += QStringView(html).mid(copied);
    return result;
}

} // namespace

QString stripWordListGlyphs(const QString& html)
{
    static constexpr QStringView kOpening = u"<![if !supportLists]>";
    static constexpr QStringView kClosing = u"<![endif]>";
    QString result;
    qsizetype copied = 0;
    while (true) {
        const qsizetype start = html.indexOf(kOpening, copied);
        const qsizetype end = start < 0 ? -1 : html.indexOf(kClosing, start + kOpening.size());
        // An opening without its closing ends the loop, and the text from there on is kept.
        if (end < 0)
            break;
        result += QStringView(html).mid(copied, start - copied);
        copied = end + kClosing.size();
    }
    if (copied == 0)
        return html;
    result += QStringView(html).mid(copied);
    return result;
}

QString spanizeStyledFormatTags(const QString& html)
{
    QString result = html;
    // Each pass reads the previous pass's result, so a styled em inside a styled strong is also
    // rewritten.
    for (const char16_t* tag : { u"strong", u"em", u"u", u"s", u"b", u"i" })
        result = spanizeFormatTag(result, QString::fromUtf16(tag));
    return result;
}

} // namespace oravela
