#include "core/rich_text/markdown_to_html.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/html_text.h"
#include "core/rich_text/rich_text_safety.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace oravela {

namespace {

bool isMarkdownSymbol(QChar c) { return c.unicode() < 0x80 && (c.isPunct() || c.isSymbol()); }

// How many times the character at `at` comes in a row before `end`, counted up to `most`: inside a long run
// every place would otherwise count the rest of it again.
qsizetype runLength(QStringView text, qsizetype at, qsizetype end, qsizetype most = -1)
{
    qsizetype past = at;
    while (past < end && text[past] == text[at] && past - at != most)
        ++past;
    return past - at;
}

qsizetype runLength(QStringView text, qsizetype at) { return runLength(text, at, text.size()); }

bool isInlineMark(QChar c)
{
    return c == u'\\' || c == u'`' || c == u'!' || c == u'[' || c == u'*' || c == u'_' || c == u'~';
}

// Where each construct of a text may close, read once for the whole text: the "]"s, the ")" that balances
// every "(", and, for each emphasis marker and span length and each length of a run of backticks, the runs
// that may close one, in order. The renderer asks from ever later places, so a cursor per kind only moves
// forward and every search together costs one pass.
class MarkdownClosers
{
public:
    explicit MarkdownClosers(QStringView text)
    {
        readBrackets(text);
        readRuns(text);
    }

    // The first "]" at or after `from`; -1 for none.
    qsizetype bracketFrom(qsizetype from)
    {
        while (m_bracketCursor < m_brackets.size() && m_brackets[m_bracketCursor] < from)
            ++m_bracketCursor;
        return m_bracketCursor < m_brackets.size() ? m_brackets[m_bracketCursor] : -1;
    }

    // The ")" balancing the "(" at `at`; -1 for none.
    qsizetype parenthesisClosing(qsizetype at)
    {
        while (m_parenthesisCursor < m_parentheses.size() && m_parentheses[m_parenthesisCursor].first < at)
            ++m_parenthesisCursor;
        if (m_parenthesisCursor == m_parentheses.size() || m_parentheses[m_parenthesisCursor].first != at)
            return -1;
        return m_parentheses[m_parenthesisCursor].second;
    }

    // The first run closing a span of `marker` of `length` after `from`, before `limit`; -1 for none.
    qsizetype emphasisCloser(QChar marker, qsizetype length, qsizetype from, qsizetype limit)
    {
        return firstAfter(m_emphasis[emphasisKind(marker, length)], from, limit);
    }

    // The next run of exactly `length` backticks after `from`, before `limit`; -1 for none.
    qsizetype codeCloser(qsizetype length, qsizetype from, qsizetype limit)
    {
        const auto found = m_code.find(length);
        return found == m_code.end() ? -1 : firstAfter(found->second, from, limit);
    }

private:
    struct Runs
    {
        std::vector<qsizetype> starts;
        std::size_t cursor = 0;
    };

    static qsizetype firstAfter(Runs& runs, qsizetype from, qsizetype limit)
    {
        while (runs.cursor < runs.starts.size() && runs.starts[runs.cursor] <= from)
            ++runs.cursor;
        if (runs.cursor == runs.starts.size() || runs.starts[runs.cursor] >= limit)
            return -1;
        return runs.starts[runs.cursor];
    }

    // "*" and "_" close spans of 1, 2 or 3 marks, "~" of 2.
    static std::size_t emphasisKind(QChar marker, qsizetype length)
    {
        if (marker == u'~')
            return 6;
        return (marker == u'*' ? 0 : 3) + std::size_t(std::clamp<qsizetype>(length, 1, 3) - 1);
    }

    void readBrackets(QStringView text)
    {
        std::vector<std::size_t> open;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u']') {
                m_brackets.push_back(i);
            } else if (text[i] == u'(') {
                open.push_back(m_parentheses.size());
                m_parentheses.emplace_back(i, -1);
            } else if (text[i] == u')' && !open.empty()) {
                m_parentheses[open.back()].second = i;
                open.pop_back();
            }
        }
    }

    // A run closes emphasis after text (not after a blank), and "_" only where a word ends; a single mark
    // closes only a single-mark span, so "*a **b** c*" closes at the last star.
    void readRuns(QStringView text)
    {
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            const qsizetype run = runLength(text, i);
            if (c == u'`') {
                m_code[run].starts.push_back(i);
            } else if (c == u'*' || c == u'_' || c == u'~') {
                const bool afterText = i > 0 && !text[i - 1].isSpace();
                const bool wordEnds = c != u'_' || i + run >= text.size() || !text[i + run].isLetterOrNumber();
                if (afterText && wordEnds)
                    addEmphasisRun(c, i, run);
            }
            i += run;
        }
    }

    void addEmphasisRun(QChar marker, qsizetype at, qsizetype run)
    {
        if (marker == u'~') {
            if (run >= 2)
                m_emphasis[6].starts.push_back(at);
            return;
        }
        for (qsizetype length = 1; length <= 3; ++length) {
            if (length == 1 ? run == 1 : run >= length)
                m_emphasis[emphasisKind(marker, length)].starts.push_back(at);
        }
    }

    std::vector<qsizetype> m_brackets;
    std::size_t m_bracketCursor = 0;
    // Each "(" in order with the ")" balancing it (-1 for none).
    std::vector<std::pair<qsizetype, qsizetype>> m_parentheses;
    std::size_t m_parenthesisCursor = 0;
    std::array<Runs, 7> m_emphasis;
    std::unordered_map<qsizetype, Runs> m_code;
};

// The inline constructs of a text in one pass: each character is read once, at the one depth of spans it
// lies in, and the closers come from MarkdownClosers. Spans deeper than a few levels stay text.
class MarkdownInlineRenderer
{
public:
    static QString render(QStringView text)
    {
        MarkdownInlineRenderer renderer(text);
        QString html;
        html.reserve(text.size() + text.size() / 8);
        renderer.renderRange(0, text.size(), 0, html);
        return html;
    }

private:
    static constexpr int deepestSpan = 24;

    explicit MarkdownInlineRenderer(QStringView text)
        : m_text(text)
        , m_closers(text)
    {
    }

    void renderRange(qsizetype begin, qsizetype end, int depth, QString& html)
    {
        qsizetype plain = begin;
        qsizetype i = begin;
        while (i < end) {
            if (!isInlineMark(m_text[i])) {
                ++i;
                continue;
            }
            html += escapeHtml(m_text.mid(plain, i - plain));
            const qsizetype used = readSpecial(i, begin, end, depth, html);
            i += used > 0 ? used : 1;
            plain = used > 0 ? i : i - 1;
        }
        html += escapeHtml(m_text.mid(plain, end - plain));
    }

    // Renders a construct starting at `at` into `html`; answers the characters it used, 0 for none.
    qsizetype readSpecial(qsizetype at, qsizetype begin, qsizetype end, int depth, QString& html)
    {
        const QChar c = m_text[at];
        if (c == u'\\' && at + 1 < end && isMarkdownSymbol(m_text[at + 1])) {
            html += escapeHtml(m_text.mid(at + 1, 1));
            return 2;
        }
        if (c == u'`')
            return readCode(at, end, html);
        if (depth >= deepestSpan)
            return 0;
        if (c == u'!' && at + 1 < end && m_text[at + 1] == u'[')
            return readLink(at + 1, end, depth, html, true);
        if (c == u'[')
            return readLink(at, end, depth, html, false);
        if (c == u'*' || c == u'_' || c == u'~')
            return readEmphasis(at, begin, end, depth, html);
        return 0;
    }

    // A run of backticks closed by the next run as long; without one, the run is text.
    qsizetype readCode(qsizetype at, qsizetype end, QString& html)
    {
        const qsizetype fence = runLength(m_text, at, end);
        const qsizetype close = m_closers.codeCloser(fence, at, end);
        if (close < 0) {
            html += m_text.mid(at, fence);
            return fence;
        }
        html += u"<span style=\"font-family:monospace\">"
            + escapeHtml(m_text.mid(at + fence, close - at - fence).trimmed()) + u"</span>";
        return close + fence - at;
    }

    qsizetype readLink(qsizetype at, qsizetype end, int depth, QString& html, bool image)
    {
        const qsizetype labelEnd = m_closers.bracketFrom(at + 1);
        if (labelEnd < 0 || labelEnd + 1 >= end || m_text[labelEnd + 1] != u'(')
            return 0;
        const qsizetype targetEnd = m_closers.parenthesisClosing(labelEnd + 1);
        if (targetEnd < 0 || targetEnd >= end)
            return 0;
        QStringView target = m_text.mid(labelEnd + 2, targetEnd - labelEnd - 2).trimmed();
        const qsizetype blank = target.indexOf(u' ');
        if (blank >= 0)
            target = target.left(blank);
        if (target.startsWith(u'<') && target.endsWith(u'>'))
            target = target.mid(1, target.size() - 2);
        const QString address = target.toString();
        // What could run or load something is left out here already, not only by the sanitiser after it.
        if (image && isSafeImageSource(address)) {
            html += u"<img src=\"" + escapeHtml(address) + u"\" alt=\""
                + escapeHtml(m_text.mid(at + 1, labelEnd - at - 1)) + u"\">";
        } else if (!image) {
            const bool linked = isSafeLinkAddress(address);
            if (linked)
                html += u"<a href=\"" + escapeHtml(address) + u"\">";
            renderRange(at + 1, labelEnd, depth + 1, html);
            if (linked)
                html += u"</a>";
        }
        return targetEnd + 1 - at + (image ? 1 : 0);
    }

    qsizetype readEmphasis(qsizetype at, qsizetype begin, qsizetype end, int depth, QString& html)
    {
        const QChar marker = m_text[at];
        const qsizetype run = runLength(m_text, at, end, 3);
        if (marker == u'~' && run < 2)
            return 0;
        if (marker == u'_' && at > begin && m_text[at - 1].isLetterOrNumber())
            return 0;
        const qsizetype length = marker == u'~' ? 2 : run;
        if (at + length >= end || m_text[at + length].isSpace())
            return 0;
        const qsizetype close = m_closers.emphasisCloser(marker, length, at + length, end);
        if (close < 0)
            return 0;
        const bool strike = marker == u'~';
        const bool italic = !strike && (length == 1 || length == 3);
        const bool bold = !strike && length >= 2;
        html += strike ? u"<s>" : (bold ? u"<strong>" : u"");
        if (italic)
            html += u"<em>";
        renderRange(at + length, close, depth + 1, html);
        if (italic)
            html += u"</em>";
        html += strike ? u"</s>" : (bold ? u"</strong>" : u"");
        return close + length - at;
    }

    QStringView m_text;
    MarkdownClosers m_closers;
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
