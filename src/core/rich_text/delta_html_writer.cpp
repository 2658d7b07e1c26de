/*
 * Writes a delta document as HTML in one pass. Text is cut at line breaks and its pieces gather in
 * m_runs with any inline embeds; the insert that holds the line break then decides whether
 * endLine() writes them as a list item or as a block. Lists stay open in m_lists from one line to
 * the next so that deeper items can nest, and are closed by a shallower item, a block line, a
 * block embed or the end. Images are written here, while other embeds and all block embeds go
 * through the renderer given to DeltaHtmlWriter.
 */
#include "core/rich_text/delta_html_writer.h"

#include "core/rich_text/css_style.h"
#include "core/rich_text/html_text.h"
#include "core/rich_text/rich_text_safety.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

// A non-empty string counts as on, so a code-block attribute that holds a name works like true.
// Numbers, null and a missing key are off.
bool isBlockFlagOn(const QJsonValue& value)
{
    return value.isBool() ? value.toBool() : (value.isString() && !value.toString().isEmpty());
}

// A piece of one line: text (a slice of an insert) or an embed.
struct DeltaHtmlRun
{
    // Both members point into the document being written, which must stay alive and unchanged
    // until build() returns.
    const DeltaOp* op;
    QStringView text;
};

struct DeltaHtmlOpenList
{
    QString tag;
    int indent;
    // True while the last "<li>" has no closing tag yet, so that a deeper list can be written
    // inside it.
    bool itemOpen;
};

QString htmlFontStyle(const QJsonValue& font)
{
    const QString family = font.toString();
    if (!isSafeCssFontFamily(family))
        return {};
    // A single name with a space gets quotes: Open Sans becomes 'Open Sans'. A value with a comma
    // or quotes of its own is already CSS and stays as it is.
    const bool isList = family.contains(u',') || family.contains(u'"') || family.contains(u'\'');
    return isList || !family.contains(u' ') ? family : u'\'' + family + u'\'';
}

// The span style of a run's colours, font and size; empty when it has none worth writing.
QString htmlInlineStyle(const QJsonObject& attributes)
{
    QString style;
    const auto add = [&style](QStringView property, const QString& value) {
        // The helpers below return an empty string for a missing or refused value, so this one
        // test leaves such properties out.
        if (value.isEmpty())
            return;
        if (!style.isEmpty())
            style += u';';
        style += property + u':' + value;
    };
    add(u"color", cssColorFromDelta(attributes.value(u"color").toString()));
    add(u"background-color", cssColorFromDelta(attributes.value(u"background").toString()));
    add(u"font-family", htmlFontStyle(attributes.value(u"font")));
    add(u"font-size", cssSizeFromDelta(attributes.value(u"size")));
    return style;
}

QString htmlBlockStyle(const QJsonObject& attributes, bool withIndent)
{
    QString style;
    const QString align = attributes.value(u"align").toString();
    // Only these exact words pass, which is why the value can go into the attribute without
    // escaping.
    if (align == u"left" || align == u"center" || align == u"right" || align == u"justify")
        style += u"text-align:" + align;
    const int indent = attributes.value(u"indent").toInt();
    // Each level is 3em, so indent 2 gives "padding-left:6em"; a value above 16 adds no padding.
    // List items pass false for withIndent because their nesting already shows the depth.
    if (withIndent && indent > 0 && indent <= 16) {
        if (!style.isEmpty())
            style += u';';
        style += u"padding-left:" + QString::number(indent * 3) + u"em";
    }
    return style.isEmpty() ? QString() : u" style=\"" + style + u'"';
}

class DeltaHtmlBuilder
{
public:
    explicit DeltaHtmlBuilder(const DeltaHtmlWriter& writer)
        : m_writer(writer)
    {
    }

    QString build(const Delta& document)
    {
        static const QJsonObject kNoAttributes;
        for (const DeltaOp& op : document.ops()) {
            if (op.isTextInsert())
                addText(op);
            else if (op.isEmbed() && m_writer.isBlockEmbed(op))
                writeBlockEmbed(op);
            else if (op.isEmbed())
                addRun({ &op, {} });
        }
        // Runs are left over when the document lacks a final line break; they form a last line
        // without block formats.
        if (!m_runs.isEmpty())
            endLine(kNoAttributes);
        closeListsFrom(0);
        return m_html;
    }

private:
    void addRun(DeltaHtmlRun run)
    {
        m_runs.append(run);
        // Content after a block embed starts a line of its own, whose line break must then count.
        m_afterBlockEmbed = false;
    }

    void addText(const DeltaOp& op)
    {
        const QString& text = op.text();
        qsizetype start = 0;
        // "a\nb" ends one line and leaves "b" in m_runs, so the next operation continues that
        // line. Text ending in a line break takes one more turn with start at the end, adds
        // nothing and stops.
        while (start <= text.size()) {
            const qsizetype newline = text.indexOf(u'\n', start);
            const qsizetype end = newline < 0 ? text.size() : newline;
            if (end > start)
                addRun({ &op, QStringView(text).mid(start, end - start) });
            if (newline < 0)
                break;
            // The insert that holds the line break carries the block formats; those of the line's
            // other pieces are read only as inline formats.
            endLine(op.attributes());
            start = newline + 1;
        }
    }

    // The order matters: the break after a block embed is dealt with first, then a line whose
    // embeds write nothing. Only a line that passes both is written, so an empty line reaches
    // writeBlockLine() or writeListItem() and gets its "<br/>".
    void endLine(const QJsonObject& blockAttributes)
    {
        // The line break right after a block embed ends the embed's own line, not a new empty paragraph.
        if (m_afterBlockEmbed && m_runs.isEmpty()) {
            m_afterBlockEmbed = false;
            return;
        }
        // A line holding only embeds that write nothing (unknown types, unsafe pictures) is left out.
        if (!m_runs.isEmpty() && lineWritesNothing()) {
            m_runs.clear();
            return;
        }
        const QString list = blockAttributes.value(u"list").toString();
        if (list == u"ordered" || list == u"bullet" || list == u"checked" || list == u"unchecked")
            writeListItem(list, blockAttributes);
        else
            writeBlockLine(blockAttributes);
        m_runs.clear();
    }

    void writeBlockEmbed(const DeltaOp& op)
    {
        // Text waiting before the embed has no line break of its own, so it is closed as a plain
        // paragraph first, to keep the order of the content.
        if (!m_runs.isEmpty())
            endLine({});
        closeListsFrom(0);
        m_html += m_writer.renderEmbed(op.embedType(), op.embed().value(op.embedType()));
        m_afterBlockEmbed = true;
    }

    void writeBlockLine(const QJsonObject& attributes)
    {
        closeListsFrom(0);
        QStringList tags = innerBlockTags(attributes);
        if (tags.isEmpty())
            tags.append(QStringLiteral("p"));
        // Only the innermost element gets the style: a centred, quoted level-2 heading opens as
        // "<blockquote>" and then "<h2>" with the text-align.
        for (qsizetype i = 0; i < tags.size(); ++i)
            m_html += u'<' + tags[i] + (i + 1 == tags.size() ? htmlBlockStyle(attributes, true) : QString()) + u'>';
        writeRuns();
        closeTags(tags);
    }

    // The elements that carry a line's quote, heading and code formats, outermost first; a line may have
    // several (a quoted heading), and inside a list item they nest in the item.
    static QStringList innerBlockTags(const QJsonObject& attributes)
    {
        QStringList tags;
        if (isBlockFlagOn(attributes.value(u"blockquote")))
            tags.append(QStringLiteral("blockquote"));
        const int header = attributes.value(u"header").toInt();
        if (header >= 1 && header <= 6)
            tags.append(u'h' + QString::number(header));
        if (isBlockFlagOn(attributes.value(u"code-block")))
            tags.append(QStringLiteral("pre"));
        return tags;
    }

    void closeTags(const QStringList& tags)
    {
        for (qsizetype i = tags.size() - 1; i >= 0; --i)
            m_html += u"</" + tags[i] + u'>';
    }

    // Bullets A, B and C at indents 0, 2 and 0 show the steps. A opens a list and leaves its item
    // open; B opens two more lists inside that item; C closes those two, then A's item, and starts
    // its own in the first list.
    void writeListItem(const QString& list, const QJsonObject& attributes)
    {
        const QString tag = list == u"ordered" ? QStringLiteral("ol") : QStringLiteral("ul");
        const int indent = std::clamp(attributes.value(u"indent").toInt(), 0, 16);
        closeListsFrom(indent + 1);
        // An ordered item after a bullet of the same depth needs another element, so the old list
        // is closed and the loop below opens the new one.
        if (!m_lists.isEmpty() && m_lists.last().indent == indent && m_lists.last().tag != tag)
            closeListsFrom(indent);
        // A list nested deeper than the one above it gets a list per level, so its depth reads back.
        for (int level = m_lists.isEmpty() ? 0 : m_lists.last().indent + 1; level <= indent; ++level) {
            m_html += u'<' + tag + u'>';
            m_lists.append({ tag, level, false });
        }
        // Taken only after the loop, since appending to m_lists can move its elements.
        DeltaHtmlOpenList& open = m_lists.last();
        if (open.itemOpen)
            m_html += u"</li>";
        m_html += u"<li" + htmlBlockStyle(attributes, false);
        if (list == u"checked" || list == u"unchecked")
            m_html += list == u"checked" ? QStringView(u" data-checked=\"true\"")
                                         : QStringView(u" data-checked=\"false\"");
        m_html += u'>';
        const QStringList inner = innerBlockTags(attributes);
        for (const QString& innerTag : inner)
            m_html += u'<' + innerTag + u'>';
        writeRuns();
        closeTags(inner);
        // The item is left open here; the next item at this depth or closeListsFrom() writes its
        // "</li>".
        open.itemOpen = true;
    }

    // Closes every open list at `indent` or deeper.
    void closeListsFrom(int indent)
    {
        while (!m_lists.isEmpty() && m_lists.last().indent >= indent) {
            if (m_lists.last().itemOpen)
                m_html += u"</li>";
            m_html += u"</" + m_lists.last().tag + u'>';
            m_lists.removeLast();
        }
    }

    void writeRuns()
    {
        if (m_runs.isEmpty()) {
            // Gives an empty line some content, as an element without any would collapse in the
            // page.
            m_html += u"<br/>";
            return;
        }
        // The start of a line counts as following a blank, so a leading space is written as
        // "&nbsp;". The flag then passes from run to run, which catches two spaces split between
        // differently formatted pieces.
        bool afterBlank = true;
        for (qsizetype i = 0; i < m_runs.size(); ++i) {
            const DeltaHtmlRun& run = m_runs[i];
            if (run.op->isEmbed()) {
                writeEmbedRun(*run.op);
                afterBlank = false;
            } else {
                writeTextRun(run, afterBlank, i == m_runs.size() - 1);
            }
        }
    }

    // Renders embeds just to see whether anything comes out. The embed renderer can therefore run
    // twice for one embed and must give the same answer both times.
    bool lineWritesNothing() const
    {
        return std::all_of(m_runs.begin(), m_runs.end(),
            [this](const DeltaHtmlRun& run) { return run.op->isEmbed() && embedHtml(*run.op).isEmpty(); });
    }

    void writeTextRun(const DeltaHtmlRun& run, bool& afterBlank, bool endsLine)
    {
        const QJsonObject& attributes = run.op->attributes();
        QString opening;
        QString closing;
        // Opening tags are appended and closing tags prepended, so the two strings mirror each
        // other and the elements nest properly, with the link outermost and code innermost.
        const auto wrap = [&opening, &closing](const QString& open, const QString& close) {
            opening += open;
            closing.prepend(close);
        };
        const QString link = attributes.value(u"link").toString();
        if (isSafeLinkAddress(link))
            wrap(u"<a href=\"" + escapeHtml(link.trimmed()) + u"\" target=\"_blank\" rel=\"noopener noreferrer\">",
                QStringLiteral("</a>"));
        const QString style = htmlInlineStyle(attributes);
        if (!style.isEmpty())
            wrap(u"<span style=\"" + escapeHtml(style) + u"\">", QStringLiteral("</span>"));
        const std::pair<QStringView, QStringView> formats[] = { { u"bold", u"strong" }, { u"italic", u"em" },
            { u"underline", u"u" }, { u"strike", u"s" }, { u"code", u"code" } };
        for (const auto& [key, tag] : formats) {
            if (attributes.value(key).toBool())
                wrap(u'<' + tag + u'>', u"</" + tag + u'>');
        }
        m_html += opening;
        appendEscapedText(run.text, afterBlank, endsLine);
        m_html += closing;
    }

    // Blanks HTML would collapse (at the line's ends, or after another blank) are written as "&nbsp;".
    void appendEscapedText(QStringView text, bool& afterBlank, bool endsLine)
    {
        // "a  b" becomes "a &nbsp;b": the first space is plain and the second follows a blank.
        // Only U+0020 counts as a blank here.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool blank = c == u' ';
            if (blank)
                m_html += afterBlank || (endsLine && i == text.size() - 1) ? QStringView(u"&nbsp;") : QStringView(u" ");
            else if (c == u'&')
                m_html += u"&amp;";
            else if (c == u'<')
                m_html += u"&lt;";
            else if (c == u'>')
                m_html += u"&gt;";
            else if (c == u'\u00A0')
                m_html += u"&#160;";
            else if (c.unicode() < 0x20)
                m_html += u"&#" + QString::number(c.unicode()) + u';';
            else
                m_html += c;
            afterBlank = blank;
        }
    }

    void writeEmbedRun(const DeltaOp& op) { m_html += embedHtml(op); }

    // An image with a refused source gives an empty string, and so does an embed the renderer does
    // not write. The renderer's markup goes in as returned, so the renderer has to escape its own
    // values.
    QString embedHtml(const DeltaOp& op) const
    {
        const QString type = op.embedType();
        QString html;
        if (type == u"image") {
            const QString source = op.embed().value(type).toString();
            if (isSafeImageSource(source))
                html = u"<img src=\"" + escapeHtml(source) + u"\"/>";
        } else {
            html = m_writer.renderEmbed(type, op.embed().value(type));
        }
        const QString link = op.attributes().value(u"link").toString();
        // Skipped for empty output, so that no empty link is written and lineWritesNothing() still
        // sees nothing.
        if (!html.isEmpty() && isSafeLinkAddress(link))
            html = u"<a href=\"" + escapeHtml(link.trimmed()) + u"\" target=\"_blank\" rel=\"noopener noreferrer\">"
                + html + u"</a>";
        return html;
    }

    const DeltaHtmlWriter& m_writer;
    QString m_html;
    QList<DeltaHtmlRun> m_runs;
    QList<DeltaHtmlOpenList> m_lists;
    bool m_afterBlockEmbed = false;
};

} // namespace

DeltaHtmlWriter::DeltaHtmlWriter(EmbedRenderer embedRenderer, QStringList blockEmbedTypes)
    : m_embedRenderer(std::move(embedRenderer))
    , m_blockEmbedTypes(std::move(blockEmbedTypes))
{
}

QString DeltaHtmlWriter::renderEmbed(const QString& type, const QJsonValue& value) const
{
    // Without a renderer each embed passed here writes nothing, and a line made only of such
    // embeds is left out.
    return m_embedRenderer ? m_embedRenderer(type, value) : QString();
}

bool DeltaHtmlWriter::isBlockEmbed(const DeltaOp& op) const
{
    // Either the type is on the list given at construction or the single embed asks for it with
    // its own attribute.
    return m_blockEmbedTypes.contains(op.embedType()) || op.attributes().value(u"renderAsBlock").toBool();
}

// Each call gets a new builder, so no open list or waiting run carries over from one document to
// the next.
QString DeltaHtmlWriter::write(const Delta& document) const { return DeltaHtmlBuilder(*this).build(document); }

} // namespace oravela
