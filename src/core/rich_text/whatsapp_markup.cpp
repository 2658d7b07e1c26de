#include "core/rich_text/whatsapp_markup.h"

#include <QJsonObject>

#include <array>
#include <utility>
#include <vector>

namespace oravela {

namespace {

// The marker goes around the text without its outer blanks, so it always touches a letter.
QString wrapWhatsAppMarker(const QString& text, QStringView marker)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    qsizetype end = text.size();
    while (end > start && text[end - 1].isSpace())
        --end;
    if (start == end)
        return text;
    return QStringView(text).left(start) + marker + QStringView(text).mid(start, end - start) + marker
        + QStringView(text).mid(end);
}

QString formatWhatsAppInline(const QString& text, const QJsonObject& attributes)
{
    if (attributes.isEmpty())
        return text;
    QString marked = text;
    const std::pair<QStringView, QStringView> markers[]
        = { { u"code", u"`" }, { u"strike", u"~" }, { u"italic", u"_" }, { u"bold", u"*" } };
    for (const auto& [key, marker] : markers) {
        if (attributes.value(key).toBool())
            marked = wrapWhatsAppMarker(marked, marker);
    }
    const QString link = attributes.value(u"link").toString();
    if (!link.isEmpty() && link != text)
        marked += u" (" + link + u')';
    return marked;
}

class WhatsAppLineWriter
{
public:
    void append(const QString& piece) { m_line += piece; }

    void endLine(const QJsonObject& attributes)
    {
        const QString list = attributes.value(u"list").toString();
        QString prefix;
        if (list == u"ordered") {
            ++m_ordered;
            prefix = QString::number(m_ordered) + u". ";
        } else {
            m_ordered = 0;
            if (list == u"bullet")
                prefix = QStringLiteral("- ");
        }
        if (attributes.value(u"blockquote").toBool())
            prefix.prepend(u"> ");
        m_output += prefix + m_line + u'\n';
        m_line.clear();
    }

    QString finish()
    {
        m_output += m_line;
        qsizetype end = m_output.size();
        while (end > 0 && m_output[end - 1].isSpace())
            --end;
        m_output.truncate(end);
        return m_output;
    }

private:
    QString m_output;
    QString m_line;
    int m_ordered = 0;
};

} // namespace

QString quillDeltaToWhatsApp(const QJsonArray& ops)
{
    WhatsAppLineWriter writer;
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        const QJsonValue insert = op.value(u"insert");
        if (!value.isObject() || !insert.isString())
            continue;
        const QJsonObject attributes = op.value(u"attributes").toObject();
        const QStringList pieces = insert.toString().split(u'\n');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].isEmpty())
                writer.append(formatWhatsAppInline(pieces[i], attributes));
            if (i + 1 < pieces.size())
                writer.endLine(attributes);
        }
    }
    return writer.finish();
}

namespace {

MarkupSpan::Style whatsAppMarkerStyle(QChar marker)
{
    if (marker == u'*')
        return MarkupSpan::Style::bold;
    if (marker == u'_')
        return MarkupSpan::Style::italic;
    if (marker == u'~')
        return MarkupSpan::Style::strike;
    return MarkupSpan::Style::mono;
}

// The blanks that a marked piece may not start or end with: the white space of the messages' own markup rule,
// the Unicode spaces (the no-break space among them) with the line ends and the byte-order mark.
bool isWhatsAppBlank(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

// The characters a marked piece never crosses.
bool isWhatsAppLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

int whatsAppMarkerKind(QChar c)
{
    switch (c.unicode()) {
    case u'*':
        return 0;
    case u'_':
        return 1;
    case u'~':
        return 2;
    case u'`':
        return 3;
    default:
        return -1;
    }
}

// The marked pieces of one line: a marker followed by a non-blank opens a piece that the next same marker
// after a non-blank closes, at least one character further. The places that may close are read once for
// the line, so a marker that is never closed costs nothing more than its own character.
void appendWhatsAppLine(QStringView line, QList<MarkupSpan>& spans, QString& plain)
{
    std::array<std::vector<qsizetype>, 4> closers;
    for (qsizetype j = 1; j < line.size(); ++j) {
        const int kind = whatsAppMarkerKind(line[j]);
        if (kind >= 0 && !isWhatsAppBlank(line[j - 1]))
            closers[std::size_t(kind)].push_back(j);
    }
    std::array<std::size_t, 4> next {};
    qsizetype i = 0;
    while (i < line.size()) {
        const int kind = whatsAppMarkerKind(line[i]);
        if (kind < 0 || i + 1 >= line.size() || isWhatsAppBlank(line[i + 1])) {
            plain += line[i++];
            continue;
        }
        std::vector<qsizetype>& candidates = closers[std::size_t(kind)];
        std::size_t& at = next[std::size_t(kind)];
        while (at < candidates.size() && candidates[at] < i + 2)
            ++at;
        if (at == candidates.size()) {
            plain += line[i++];
            continue;
        }
        const qsizetype close = candidates[at];
        if (!plain.isEmpty())
            spans.append({ std::exchange(plain, QString()), MarkupSpan::Style::plain });
        spans.append({ line.mid(i + 1, close - i - 1).toString(), whatsAppMarkerStyle(line[i]) });
        i = close + 1;
    }
}

} // namespace

QList<MarkupSpan> whatsAppMarkdownSpans(const QString& text)
{
    QList<MarkupSpan> spans;
    QString plain;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isWhatsAppLineEnd(text[end]))
            ++end;
        appendWhatsAppLine(QStringView(text).mid(start, end - start), spans, plain);
        if (end < text.size())
            plain += text[end];
        start = end + 1;
    }
    if (!plain.isEmpty())
        spans.append({ plain, MarkupSpan::Style::plain });
    return spans;
}

QString whatsAppPlainText(const QString& text)
{
    QString plain;
    for (const MarkupSpan& span : whatsAppMarkdownSpans(text))
        plain += span.text;
    return plain;
}

} // namespace oravela
