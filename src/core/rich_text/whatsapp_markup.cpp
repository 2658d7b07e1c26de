#include "core/rich_text/whatsapp_markup.h"

#include <QJsonObject>
#include <QRegularExpression>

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

QList<MarkupSpan> whatsAppMarkdownSpans(const QString& text)
{
    // "." never matches a line break here, so a piece stays on its line.
    static const QRegularExpression markup(QStringLiteral(
        R"((\*(?=\S)(.+?)(?<=\S)\*)|(_(?=\S)(.+?)(?<=\S)_)|(~(?=\S)(.+?)(?<=\S)~)|(`(?=\S)(.+?)(?<=\S)`))"));
    QList<MarkupSpan> spans;
    qsizetype at = 0;
    auto it = markup.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > at)
            spans.append({ text.mid(at, match.capturedStart() - at), MarkupSpan::Style::plain });
        const QChar marker = text.at(match.capturedStart());
        MarkupSpan::Style style = MarkupSpan::Style::mono;
        if (marker == u'*')
            style = MarkupSpan::Style::bold;
        else if (marker == u'_')
            style = MarkupSpan::Style::italic;
        else if (marker == u'~')
            style = MarkupSpan::Style::strike;
        spans.append({ match.captured(0).mid(1, match.capturedLength() - 2), style });
        at = match.capturedEnd();
    }
    if (at < text.size())
        spans.append({ text.mid(at), MarkupSpan::Style::plain });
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
