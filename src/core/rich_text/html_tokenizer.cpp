/*
 * Splits HTML into text, start tags and end tags in a single scan that jumps from one "<" to the
 * next. Each "<" is tried as markup; when that fails it stays part of the running text, which
 * becomes a token only when real markup or the end is reached. Comments and declarations give no
 * token. Since a failed try goes back to just after its "<", the scanner remembers name ends and
 * failing places between tries, so that long broken input is not read over and over.
 */
#include "core/rich_text/html_tokenizer.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/forward_search.h"
#include "core/rich_text/html_text.h"

#include <optional>
#include <vector>

namespace oravela {

namespace {

// Markup inside these elements is not parsed. The delta builder then drops the contents of all but
// "textarea" and "xmp", whose text it keeps.
bool isRawTextElement(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title" || name == u"xmp"
        || name == u"iframe" || name == u"noembed" || name == u"noframes";
}

bool endsTagName(QChar c) { return rich_text::isHtmlSpace(c) || c == u'/' || c == u'>'; }

class HtmlTokenScanner
{
public:
    HtmlTokenScanner(QStringView html, HtmlReadingWork* work)
        : m_html(html)
        , m_work(work)
        , m_tagEnd(html, u'>', work)
        , m_commentEnd(html, QStringView(u"-->"), work)
        , m_doubleQuote(html, u'"', work)
        , m_singleQuote(html, u'\'', work)
        , m_failsFrom(size_t(html.size()) + 1, false)
    {
    }

    QList<HtmlToken> scan()
    {
        qsizetype textStart = 0;
        qsizetype at = 0;
        while (at < m_html.size()) {
            const qsizetype from = at;
            at = m_html.indexOf(u'<', at);
            countHtmlSteps(m_work, (at < 0 ? m_html.size() : at) - from + 1);
            if (at < 0)
                break;
            const qsizetype markupEnd = readMarkup(at, textStart);
            if (markupEnd < 0) {
                // `textStart` stays where it was, so a "<" that opens nothing joins the text
                // around it: "a < b" becomes one token.
                ++at;
                continue;
            }
            textStart = markupEnd;
            at = markupEnd;
        }
        addText(textStart, m_html.size());
        return std::move(m_tokens);
    }

private:
    void addText(qsizetype start, qsizetype end)
    {
        if (end > start)
            m_tokens.append({ HtmlToken::Kind::Text, m_html.mid(start, end - start), {}, {}, false });
    }

    // Reads the markup starting at `at` (a "<"); answers where it ends, or -1 when it is text after all.
    qsizetype readMarkup(qsizetype at, qsizetype textStart)
    {
        const QStringView rest = m_html.mid(at);
        qsizetype end = -1;
        std::optional<HtmlToken> tag;
        // Must be tested before "<!", which also matches a comment and would end it at its first
        // ">". The search starts after the four opening characters, so "<!-->" does not close
        // itself.
        if (rest.startsWith(u"<!--")) {
            end = m_commentEnd.from(at + 4);
            end = end < 0 ? -1 : end + 3;
        } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            end = m_tagEnd.from(at + 2);
            end = end < 0 ? -1 : end + 1;
        } else if (rest.size() > 2 && rest[1] == u'/' && rich_text::isAsciiLetter(rest[2])) {
            end = readEndTag(at + 2, tag);
        } else if (rest.size() > 1 && rich_text::isAsciiLetter(rest[1])) {
            end = readStartTag(at + 1, tag);
        }
        if (end < 0)
            return -1;
        // The text before the markup is added only now that the markup is known to be complete,
        // and ahead of the tag, which keeps the tokens in the order of the input.
        addText(textStart, at);
        if (!tag)
            return end;
        const bool rawText = tag->kind == HtmlToken::Kind::StartTag && !tag->selfClosing && isRawTextElement(tag->name);
        const QString name = tag->name;
        m_tokens.append(std::move(*tag));
        return rawText ? readRawText(end, name) : end;
    }

    // Where the name starting at `at` ends; remembered, since "<a<a<a…" starts a name at every "<".
    qsizetype nameEnd(qsizetype at)
    {
        // Every start between the last one asked and its end has that same end. For "<a<a<a" the
        // name asked at 1 ends at 6, which also answers 3 and 5.
        if (at >= m_nameAsked && at <= m_nameEnd)
            return m_nameEnd;
        qsizetype end = at;
        while (end < m_html.size() && !endsTagName(m_html[end]))
            ++end;
        countHtmlSteps(m_work, end - at);
        m_nameAsked = at;
        m_nameEnd = end;
        return end;
    }

    qsizetype readName(qsizetype at, QString& name)
    {
        const qsizetype end = nameEnd(at);
        name = m_html.mid(at, end - at).toString().toLower();
        return end;
    }

    // `at` is just after "</". Whatever stands between the name and the next ">" is skipped, so
    // "</p x>" closes "p".
    qsizetype readEndTag(qsizetype at, std::optional<HtmlToken>& tag)
    {
        // The name is copied only once the tag is known to end: a copy per "<" of a long name is quadratic.
        const qsizetype close = m_tagEnd.from(nameEnd(at));
        if (close < 0)
            return -1;
        HtmlToken token;
        token.kind = HtmlToken::Kind::EndTag;
        readName(at, token.name);
        tag = std::move(token);
        return close + 1;
    }

    qsizetype skipSpaces(qsizetype at) const
    {
        const qsizetype from = at;
        while (at < m_html.size() && rich_text::isHtmlSpace(m_html[at]))
            ++at;
        countHtmlSteps(m_work, at - from);
        return at;
    }

    // A tag that reaches no ">" is text; every place between its attributes is remembered as failing, so
    // that a later "<" inside it that joins the same path stops there instead of reading to the end again.
    qsizetype readStartTag(qsizetype at, std::optional<HtmlToken>& tag)
    {
        std::vector<qsizetype> visited;
        const qsizetype end = readStartTagFrom(at, tag, visited);
        if (end < 0) {
            for (const qsizetype place : visited)
                m_failsFrom[size_t(place)] = true;
        }
        return end;
    }

    qsizetype readStartTagFrom(qsizetype at, std::optional<HtmlToken>& tag, std::vector<qsizetype>& visited)
    {
        // When no ">" follows the name, the tag cannot end, so it fails before its name is copied
        // or an attribute is read.
        if (m_tagEnd.from(nameEnd(at)) < 0)
            return -1;
        HtmlToken token;
        token.kind = HtmlToken::Kind::StartTag;
        at = readName(at, token.name);
        while (true) {
            at = skipSpaces(at);
            // What follows from a place between attributes does not depend on the tag that led
            // there, so a failure met by an earlier tag holds for this one.
            if (at >= m_html.size() || m_failsFrom[size_t(at)])
                return -1;
            visited.push_back(at);
            const QChar c = m_html[at];
            if (c == u'>')
                break;
            if (c == u'/') {
                // Only a "/" directly before ">" makes the tag self-closing, and `at` then moves
                // onto the ">". Any other "/" just separates: "<a/b>" has an attribute "b".
                token.selfClosing = at + 1 < m_html.size() && m_html[at + 1] == u'>';
                at += token.selfClosing ? 1 : 0;
                if (token.selfClosing)
                    break;
                ++at;
                continue;
            }
            at = readAttribute(at, token);
            if (at < 0)
                return -1;
        }
        tag = std::move(token);
        return at + 1;
    }

    qsizetype readAttribute(qsizetype at, HtmlToken& token)
    {
        const qsizetype nameStart = at;
        // The first character is taken whatever it is, so each call moves forward: "<p =x>" gives
        // an attribute named "=x" instead of stopping at the "=".
        ++at;
        while (at < m_html.size() && !endsTagName(m_html[at]) && m_html[at] != u'=')
            ++at;
        const QString name = m_html.mid(nameStart, at - nameStart).toString().toLower();
        at = skipSpaces(at);
        QString value;
        if (at < m_html.size() && m_html[at] == u'=') {
            at = skipSpaces(at + 1);
            if (at >= m_html.size())
                return -1;
            const QChar quote = m_html[at];
            qsizetype valueStart = at;
            qsizetype valueEnd = at;
            if (quote == u'"' || quote == u'\'') {
                valueStart = at + 1;
                // A quoted value may hold ">", which is why the tag cannot simply end at the first
                // one. A quote that is not closed makes the whole tag text.
                valueEnd = (quote == u'"' ? m_doubleQuote : m_singleQuote).from(valueStart);
                if (valueEnd < 0)
                    return -1;
                at = valueEnd + 1;
            } else {
                // A "/" belongs to an unquoted value, so "<a href=x/>" has the value "x/" and is
                // not self-closing.
                while (
                    valueEnd < m_html.size() && !rich_text::isHtmlSpace(m_html[valueEnd]) && m_html[valueEnd] != u'>')
                    ++valueEnd;
                at = valueEnd;
            }
            value = decodeHtmlEntities(m_html.mid(valueStart, valueEnd - valueStart));
        }
        token.attributes.append({ name, value });
        countHtmlSteps(m_work, at - nameStart);
        return at;
    }

    // The contents of a raw-text element up to its closing tag (or the end), then that closing tag.
    qsizetype readRawText(qsizetype at, const QString& name)
    {
        qsizetype search = at;
        while (true) {
            const qsizetype close = m_html.indexOf(u"</", search);
            countHtmlSteps(m_work, (close < 0 ? m_html.size() : close) - search + 1);
            // Without a closing tag the rest of the input is text, and no end tag is made up for
            // the element.
            if (close < 0) {
                addText(at, m_html.size());
                return m_html.size();
            }
            const qsizetype nameEnd = close + 2 + name.size();
            // The name is compared without case and must end there: "</SCRIPT>" closes "script",
            // "</scripts>" does not. A match that reaches no ">" is passed over as text as well.
            const bool matches = m_html.mid(close + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
                && (nameEnd >= m_html.size() || endsTagName(m_html[nameEnd]));
            const qsizetype tagEnd = matches ? m_tagEnd.from(nameEnd) : -1;
            if (tagEnd < 0) {
                search = close + 2;
                continue;
            }
            addText(at, close);
            m_tokens.append({ HtmlToken::Kind::EndTag, {}, name, {}, false });
            return tagEnd + 1;
        }
    }

    QStringView m_html;
    HtmlReadingWork* m_work;
    QList<HtmlToken> m_tokens;
    ForwardSearch<QChar> m_tagEnd;
    ForwardSearch<QStringView> m_commentEnd;
    ForwardSearch<QChar> m_doubleQuote;
    ForwardSearch<QChar> m_singleQuote;
    std::vector<bool> m_failsFrom;
    // The last name start asked and its end. At -1 both make the first question miss, as a name
    // starts at 1 or later.
    qsizetype m_nameAsked = -1;
    qsizetype m_nameEnd = -1;
};

} // namespace

// Names are stored in lower case and must be asked for that way; of duplicates, the first wins. An
// attribute without a value gives an empty string and a missing one a null string, a difference
// the list items of the delta builder depend on.
QString HtmlToken::attribute(QStringView attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value.isNull() ? QStringLiteral("") : value;
    }
    return {};
}

QList<HtmlToken> HtmlTokenizer::tokenize(QStringView html, HtmlReadingWork* work)
{
    return HtmlTokenScanner(html, work).scan();
}

} // namespace oravela
