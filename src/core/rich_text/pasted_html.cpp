/*
 * Markup passes through a fixed chain of clean-ups before it becomes a delta, and the clipboard's
 * plain text then serves as the reference for its line breaks. If the conversion joined two of
 * those lines, the result is dropped in favour of none. A final line break is kept only if the
 * plain text ends in one too, and sanitising comes last, so it covers the operations as they are
 * returned.
 */
#include "core/rich_text/pasted_html.h"

#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/stored_html_cleanup.h"

#include <QRegularExpression>
#include <QStringList>

namespace oravela {

namespace {

// Inline tags are left out on purpose: a blank beside a span or a bold tag separates words and
// must survive the clean-up.
constexpr QStringView kPastedBlockTags
    = u"(?:p|div|br|h[1-6]|ul|ol|li|table|thead|tbody|tr|td|th|blockquote|pre|body|html|head)";

QString pastedHtmlWithoutHeader(const QString& html)
{
    const qsizetype firstTag = html.indexOf(u'<');
    static const QRegularExpression header(QStringLiteral("^\\s*[A-Za-z]+:"));
    // Only a leading word with a colon, such as "Version:", counts as a header, so text that
    // merely precedes the first tag is kept.
    if (firstTag > 0 && header.match(html).hasMatch())
        return html.mid(firstTag);
    return html;
}

QString unwrapOnlineDocument(QString html)
{
    static const QRegularExpression wrapper(QStringLiteral("<b\\s[^>]*id=\"docs-internal-guid[^\"]*\"[^>]*>"));
    if (!wrapper.match(html).hasMatch())
        return html;
    static const QRegularExpression interchange(QStringLiteral("<br class=\"?Apple-interchange-newline\"?\\s*/?>"));
    html.remove(interchange);
    // Matched again because removing the line breaks above may have moved the wrapper.
    const QRegularExpressionMatch match = wrapper.match(html);
    if (!match.hasMatch())
        return html;
    // The wrapper encloses the other bold tags, so its closing tag is the last one. It is removed
    // before the opening tag, whose captured offsets would otherwise no longer hold.
    const qsizetype lastClose = html.lastIndexOf(QStringLiteral("</b>"));
    if (lastClose >= match.capturedEnd())
        html.remove(lastClose, 4);
    html.remove(match.capturedStart(), match.capturedLength());
    return html;
}

QStringList pastedLinesWithoutBlanks(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        // Blanks inside the line go too, so differences in spacing or a trailing carriage return
        // do not affect the comparison.
        line.removeIf([](QChar character) { return character.isSpace(); });
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The conversion glued two lines of the plain text into one: the HTML lost a line break.
bool gluesPlainLines(const Delta& converted, const QString& pastedText)
{
    QString text;
    for (const DeltaOp& op : converted.ops()) {
        if (op.isTextInsert())
            text += op.text();
    }
    const QStringList convertedLines = pastedLinesWithoutBlanks(text);
    const QStringList plainLines = pastedLinesWithoutBlanks(pastedText);
    for (qsizetype index = 0; index + 1 < plainLines.size(); ++index) {
        // Plain lines "one" and "two" give "onetwo"; a converted line containing that has lost the
        // break between them.
        const QString glued = plainLines[index] + plainLines[index + 1];
        for (const QString& line : convertedLines) {
            if (line.contains(glued))
                return true;
        }
    }
    return false;
}

} // namespace

QString cleanClipboardHtml(const QString& html)
{
    QString clean = pastedHtmlWithoutHeader(html);
    static const QRegularExpression before(
        QStringLiteral("\\s+(?=<(?:/?%1\\b|!--))").arg(kPastedBlockTags), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression after(QStringLiteral("(<(?:/?%1\\b[^>]*)>|-->)\\s+").arg(kPastedBlockTags),
        QRegularExpression::CaseInsensitiveOption);
    // "\r\n" comes first so that a Windows line end becomes one blank, not two.
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|\\r|\\n"));
    clean.remove(before);
    clean.replace(after, QStringLiteral("\\1"));
    clean.replace(lineBreaks, QStringLiteral(" "));
    return clean;
}

std::optional<Delta> deltaFromPastedHtml(const QString& html, const QString& pastedText)
{
    const QString clean = unwrapOnlineDocument(stripWordListGlyphs(cleanClipboardHtml(html)));
    const Delta converted = RichTextContent::htmlToDelta().convert(clean);
    if (converted.isEmpty() || gluesPlainLines(converted, pastedText))
        return std::nullopt;
    QList<DeltaOp> ops = converted.ops();
    // "abc\n" becomes "abc", while an operation holding just "\n" is removed whole with its
    // attributes, as it would insert nothing.
    if (!pastedText.endsWith(u'\n') && ops.last().isTextInsert() && ops.last().text().endsWith(u'\n')) {
        const DeltaOp last = ops.takeLast();
        const QString shorter = last.text().chopped(1);
        if (!shorter.isEmpty())
            ops.append(DeltaOp::insertText(shorter, last.attributes()));
    }
    if (ops.isEmpty())
        return std::nullopt;
    return Delta::fromJson(sanitizeDeltaOps(Delta(ops).toJson()));
}

} // namespace oravela
