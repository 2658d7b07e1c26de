#include "core/rich_text/markdown_to_html.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/html_text.h"
#include "core/rich_text/rich_text_safety.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace oravela {

namespace {

bool isMarkdownSymbol(QChar c) { return c.unicode() < 0x80 && (c.isPunct() || c.isSymbol()); }

qsizetype runLength(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end] == text[at])
        ++end;
    return end - at;
}

class MarkdownInlineRenderer
{
public:
    static QString render(QStringView text)
    {
        QString html;
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype used = readSpecial(text, i, html);
            if (used > 0) {
                i += used;
                continue;
            }
            html += escapeHtml(text.mid(i, 1));
            ++i;
        }
        return html;
    }

private:
    // Renders a construct starting at `at` into `html`; answers the characters it used, 0 for none.
    static qsizetype readSpecial(QStringView text, qsizetype at, QString& html)
    {
        const QChar c = text[at];
        if (c == u'\\' && at + 1 < text.size() && isMarkdownSymbol(text[at + 1])) {
            html += escapeHtml(text.mid(at + 1, 1));
            return 2;
        }
        if (c == u'`')
            return readCode(text, at, html);
        if (c == u'!' && at + 1 < text.size() && text[at + 1] == u'[')
            return readLink(text, at + 1, html, true);
        if (c == u'[')
            return readLink(text, at, html, false);
        if (c == u'*' || c == u'_' || c == u'~')
            return readEmphasis(text, at, html);
        return 0;
    }

    static qsizetype readCode(QStringView text, qsizetype at, QString& html)
    {
        const qsizetype fence = runLength(text, at);
        const QString closing(fence, u'`');
        const qsizetype close = text.indexOf(closing, at + fence);
        if (close < 0)
            return 0;
        html += u"<span style=\"font-family:monospace\">"
            + escapeHtml(text.mid(at + fence, close - at - fence).trimmed()) + u"</span>";
        return close + fence - at;
    }

    static qsizetype readLink(QStringView text, qsizetype at, QString& html, bool image)
    {
        const qsizetype labelEnd = text.indexOf(u']', at + 1);
        if (labelEnd < 0 || labelEnd + 1 >= text.size() || text[labelEnd + 1] != u'(')
            return 0;
        const qsizetype targetEnd = closingParenthesis(text, labelEnd + 2);
        if (targetEnd < 0)
            return 0;
        QStringView target = text.mid(labelEnd + 2, targetEnd - labelEnd - 2).trimmed();
        const qsizetype blank = target.indexOf(u' ');
        if (blank >= 0)
            target = target.left(blank);
        if (target.startsWith(u'<') && target.endsWith(u'>'))
            target = target.mid(1, target.size() - 2);
        const QStringView label = text.mid(at + 1, labelEnd - at - 1);
        const QString address = target.toString();
        // What could run or load something is left out here already, not only by the sanitiser after it.
        if (image && isSafeImageSource(address))
            html += u"<img src=\"" + escapeHtml(address) + u"\" alt=\"" + escapeHtml(label) + u"\">";
        else if (!image && isSafeLinkAddress(address))
            html += u"<a href=\"" + escapeHtml(address) + u"\">" + render(label) + u"</a>";
        else if (!image)
            html += render(label);
        return targetEnd + 1 - at + (image ? 1 : 0);
    }

    // The ")" that closes an address, allowing balanced parentheses inside it.
    static qsizetype closingParenthesis(QStringView text, qsizetype from)
    {
        int depth = 1;
        for (qsizetype j = from; j < text.size(); ++j) {
            depth += text[j] == u'(' ? 1 : (text[j] == u')' ? -1 : 0);
            if (depth == 0)
                return j;
        }
        return -1;
    }

    // Where the delimiter `marker` closes, looking from `from`: not after a blank, and for a single
    // marker not inside a longer run (so "*a **b** c*" closes at the last star).
    static qsizetype findCloser(QStringView text, qsizetype from, QChar marker, qsizetype length)
    {
        qsizetype j = from;
        while (j < text.size()) {
            if (text[j] != marker) {
                ++j;
                continue;
            }
            const qsizetype run = runLength(text, j);
            const bool afterText = j > from && !text[j - 1].isSpace();
            const bool fits = length == 1 ? run == 1 : run >= length;
            const bool wordEnds = marker != u'_' || j + run >= text.size() || !text[j + run].isLetterOrNumber();
            if (afterText && fits && wordEnds)
                return j;
            j += run;
        }
        return -1;
    }

    static qsizetype readEmphasis(QStringView text, qsizetype at, QString& html)
    {
        const QChar marker = text[at];
        const qsizetype run = std::min<qsizetype>(runLength(text, at), 3);
        if (marker == u'~' && run < 2)
            return 0;
        if (marker == u'_' && at > 0 && text[at - 1].isLetterOrNumber())
            return 0;
        const qsizetype length = marker == u'~' ? 2 : run;
        if (at + length >= text.size() || text[at + length].isSpace())
            return 0;
        const qsizetype close = findCloser(text, at + length, marker, length);
        if (close < 0)
            return 0;
        QString inner = render(text.mid(at + length, close - at - length));
        if (marker == u'~')
            inner = u"<s>" + inner + u"</s>";
        if (marker != u'~' && (length == 1 || length == 3))
            inner = u"<em>" + inner + u"</em>";
        if (marker != u'~' && length >= 2)
            inner = u"<strong>" + inner + u"</strong>";
        html += inner;
        return close + length - at;
    }
};

struct MarkdownListLevel
{
    int indent;
    QString tag;
};

struct MarkdownListItem
{
    int indent;
    QString tag;
    QStringView content;
};

int leadingWidth(QStringView line)
{
    int width = 0;
    for (const QChar c : line) {
        if (c == u' ')
            ++width;
        else if (c == u'\t')
            width += 4;
        else
            break;
    }
    return width;
}

std::optional<MarkdownListItem> markdownListItem(QStringView line)
{
    const int indent = leadingWidth(line);
    const QStringView rest = line.trimmed();
    if (rest.size() >= 2 && (rest[0] == u'-' || rest[0] == u'*' || rest[0] == u'+') && rest[1] == u' ')
        return MarkdownListItem { indent, QStringLiteral("ul"), rest.mid(2).trimmed() };
    qsizetype digits = 0;
    while (digits < rest.size() && digits < 9 && rich_text::isAsciiDigit(rest[digits]))
        ++digits;
    if (digits > 0 && digits + 1 < rest.size() && (rest[digits] == u'.' || rest[digits] == u')')
        && rest[digits + 1] == u' ')
        return MarkdownListItem { indent, QStringLiteral("ol"), rest.mid(digits + 2).trimmed() };
    return std::nullopt;
}

int headingLevel(QStringView line)
{
    const qsizetype hashes = line.startsWith(u'#') ? runLength(line, 0) : 0;
    if (hashes < 1 || hashes > 6 || (hashes < line.size() && line[hashes] != u' '))
        return 0;
    return int(hashes);
}

bool isThematicBreak(QStringView line)
{
    const QString compact = line.toString().remove(u' ');
    return compact.size() >= 3 && (compact[0] == u'-' || compact[0] == u'*' || compact[0] == u'_')
        && runLength(compact, 0) == compact.size();
}

class MarkdownBlockRenderer
{
public:
    explicit MarkdownBlockRenderer(const QString& markdown)
        : m_lines(QStringView(markdown).split(u'\n'))
    {
    }

    QString render()
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            QStringView line = m_lines[i];
            if (line.endsWith(u'\r'))
                line.chop(1);
            i = readLine(line, i);
        }
        closeParagraph();
        closeLists(-1);
        return m_html;
    }

private:
    qsizetype readLine(QStringView line, qsizetype index)
    {
        const QStringView trimmed = line.trimmed();
        const bool afterBlank = m_afterBlank;
        m_afterBlank = trimmed.isEmpty();
        if (trimmed.isEmpty()) {
            closeParagraph();
            return index;
        }
        if (trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~"))
            return readFence(trimmed.left(3), index);
        if (const int level = headingLevel(trimmed)) {
            closeBlocks();
            QStringView title = trimmed.mid(level).trimmed();
            while (title.endsWith(u'#'))
                title.chop(1);
            const QString tag = u'h' + QString::number(level);
            m_html += u'<' + tag + u'>' + MarkdownInlineRenderer::render(title.trimmed()) + u"</" + tag + u'>';
        } else if (isThematicBreak(trimmed)) {
            closeBlocks();
        } else if (const auto item = markdownListItem(line)) {
            closeParagraph();
            addListItem(*item);
        } else if (trimmed.startsWith(u'>')) {
            closeBlocks();
            m_html += u"<blockquote>" + MarkdownInlineRenderer::render(trimmed.mid(1).trimmed()) + u"</blockquote>";
        } else if (!m_lists.isEmpty() && !m_paragraphOpen && !afterBlank) {
            // A line under a list item continues it.
            m_html += u"<br>" + MarkdownInlineRenderer::render(trimmed);
        } else {
            addParagraphLine(trimmed);
        }
        return index;
    }

    qsizetype readFence(QStringView fence, qsizetype index)
    {
        closeBlocks();
        QStringList code;
        qsizetype i = index + 1;
        for (; i < m_lines.size(); ++i) {
            if (m_lines[i].trimmed().startsWith(fence))
                break;
            code.append(m_lines[i].toString());
        }
        m_html += u"<pre>" + escapeHtml(code.join(u'\n')) + u"</pre>";
        return i;
    }

    void addParagraphLine(QStringView text)
    {
        closeLists(-1);
        m_html += m_paragraphOpen ? QStringView(u"<br>") : QStringView(u"<p>");
        m_paragraphOpen = true;
        m_html += MarkdownInlineRenderer::render(text);
    }

    void addListItem(const MarkdownListItem& item)
    {
        closeLists(item.indent);
        if (!m_lists.isEmpty() && m_lists.last().indent == item.indent && m_lists.last().tag != item.tag)
            closeLists(item.indent - 1);
        if (m_lists.isEmpty() || m_lists.last().indent < item.indent) {
            m_html += u'<' + item.tag + u'>';
            m_lists.append({ item.indent, item.tag });
        } else {
            m_html += u"</li>";
        }
        m_html += u"<li>" + MarkdownInlineRenderer::render(item.content);
    }

    // Closes the lists deeper than `indent` (every list for -1).
    void closeLists(int indent)
    {
        while (!m_lists.isEmpty() && m_lists.last().indent > indent) {
            m_html += u"</li></" + m_lists.last().tag + u'>';
            m_lists.removeLast();
        }
    }

    void closeParagraph()
    {
        if (m_paragraphOpen)
            m_html += u"</p>";
        m_paragraphOpen = false;
    }

    void closeBlocks()
    {
        closeParagraph();
        closeLists(-1);
    }

    QList<QStringView> m_lines;
    QString m_html;
    QList<MarkdownListLevel> m_lists;
    bool m_paragraphOpen = false;
    bool m_afterBlank = false;
};

} // namespace

QString MarkdownToHtml::render(const QString& markdown) { return MarkdownBlockRenderer(markdown).render(); }

} // namespace oravela
