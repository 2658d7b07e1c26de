/*
 * Translates delta attributes into Qt text formats and back. Each format carries the look and,
 * when there are attributes, a JSON copy of them in a custom property. Reading back uses only the
 * JSON, so a clamped size or an attribute that isn't drawn is not lost.
 */
#include "core/widgets/rich_text/delta_text_formats.h"

#include "core/rich_text/rich_text_safety.h"
#include "core/theme/hex_color.h"

#include <QBrush>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace oravela {

namespace {

QJsonObject deltaFormatsJsonProperty(const QTextFormat& format, int property)
{
    const QString text = format.stringProperty(property);
    if (text.isEmpty())
        return {};
    // Text that doesn't parse as a JSON object gives an empty object, the same as a missing
    // property.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Anything but the three keywords, including a missing size or one in points, gives 1.
qreal deltaFormatsSizeFactor(const QJsonValue& size)
{
    const QString name = size.toString();
    if (name == u"small")
        return 0.75;
    if (name == u"large")
        return 1.5;
    if (name == u"huge")
        return 2.5;
    return 1.0;
}

// A size given in points (the term editors' "14"), shown within the sizes those editors offer; none for a
// keyword or anything else.
std::optional<qreal> deltaFormatsPointSize(const QJsonValue& size)
{
    bool number = false;
    const qreal points = size.toString().trimmed().toDouble(&number);
    // The negated test also turns down NaN, which fails every comparison. Of the accepted sizes,
    // "200" becomes 96 and "2" becomes 6.
    if (!number || !(points > 0))
        return std::nullopt;
    return std::clamp(points, 6.0, 96.0);
}

qreal deltaFormatsHeaderFactor(int level)
{
    switch (level) {
    case 1:
        return 2.0;
    case 2:
        return 1.5;
    case 3:
        return 1.17;
    default:
        return 1.0;
    }
}

// The toolbar's generic names drawn with the families the system has for them.
QStringList deltaFormatsFamilies(const QString& font)
{
    if (font == u"sans-serif")
        return { QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans") };
    if (font == u"serif" || font == u"ibarra-real-nova")
        return { QStringLiteral("Serif"), QStringLiteral("DejaVu Serif") };
    if (font == u"monospace" || font == u"roboto-mono")
        return { QStringLiteral("Monospace"), QStringLiteral("DejaVu Sans Mono") };
    return { font };
}

} // namespace

// QJsonObject keeps its keys sorted, so equal attributes give equal text, and neighbouring pieces
// with the same attributes can share one format.
QString compactJsonText(const QJsonObject& object)
{
    if (object.isEmpty())
        return {};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

DeltaTextFormats::DeltaTextFormats(qreal basePointSize)
    : m_basePointSize(basePointSize)
{
}

QTextCharFormat DeltaTextFormats::charFormat(
    const QJsonObject& inlineAttributes, const QJsonObject& lineAttributes) const
{
    QTextCharFormat format;
    if (!inlineAttributes.isEmpty())
        format.setProperty(kInlineAttributes, compactJsonText(inlineAttributes));
    // A missing header reads as 0, meaning no heading.
    const int header = lineAttributes.value(u"header").toInt();
    if (inlineAttributes.value(u"bold").toBool() || header > 0)
        format.setFontWeight(QFont::Bold);
    if (inlineAttributes.value(u"italic").toBool())
        format.setFontItalic(true);
    if (inlineAttributes.value(u"underline").toBool())
        format.setFontUnderline(true);
    if (inlineAttributes.value(u"strike").toBool())
        format.setFontStrikeOut(true);
    // The explicit colour comes first because the background and link steps below set a text
    // colour only where none is set yet.
    if (const auto color = tryParseHexColor(inlineAttributes.value(u"color").toString()))
        format.setForeground(*color);
    if (const auto background = tryParseHexColor(inlineAttributes.value(u"background").toString())) {
        format.setBackground(*background);
        // Text on a marker stays dark whatever the theme's text colour.
        if (!format.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(QColor(Qt::black));
    }
    if (inlineAttributes.contains(u"font"))
        format.setFontFamilies(deltaFormatsFamilies(inlineAttributes.value(u"font").toString()));
    // Keyword and heading factors multiply: "large" in a level 2 heading is 1.5 × 1.5 = 2.25, or
    // 22.5 points on a base of 10. A size in points replaces the base instead, so "14" in a level
    // 1 heading gives 28. With neither, no size is set and the document's font decides.
    const qreal factor = deltaFormatsHeaderFactor(header) * deltaFormatsSizeFactor(inlineAttributes.value(u"size"));
    if (const std::optional<qreal> points = deltaFormatsPointSize(inlineAttributes.value(u"size")))
        format.setFontPointSize(*points * deltaFormatsHeaderFactor(header));
    else if (factor != 1.0)
        format.setFontPointSize(m_basePointSize * factor);
    const QString link = inlineAttributes.value(u"link").toString();
    // A link turned down here is drawn as ordinary text but stays in the stored attributes, so it
    // still reads back.
    if (!link.isEmpty() && isSafeLinkAddress(link)) {
        format.setAnchor(true);
        format.setAnchorHref(link);
        format.setFontUnderline(true);
        if (!format.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(QColor(0x1565C0));
    }
    return format;
}

QTextCharFormat DeltaTextFormats::embedFormat(const QJsonObject& embed, const QJsonObject& inlineAttributes) const
{
    // Empty line attributes keep the embed's format independent of any heading around it.
    QTextCharFormat format = charFormat(inlineAttributes, {});
    // The object type is what tells an embed from text when the document is read or restyled.
    format.setObjectType(kEmbedObjectType);
    format.setProperty(kEmbed, compactJsonText(embed));
    return format;
}

QTextBlockFormat DeltaTextFormats::blockFormat(const QJsonObject& lineAttributes) const
{
    QTextBlockFormat format;
    if (!lineAttributes.isEmpty())
        format.setProperty(kLineAttributes, compactJsonText(lineAttributes));
    const QString align = lineAttributes.value(u"align").toString();
    if (align == u"center")
        format.setAlignment(Qt::AlignHCenter);
    else if (align == u"right")
        format.setAlignment(Qt::AlignRight);
    else if (align == u"justify")
        format.setAlignment(Qt::AlignJustify);
    else
        format.setAlignment(Qt::AlignLeft);
    const int header = lineAttributes.value(u"header").toInt();
    // The margins grow with the base size: 10 points give 6 above and 3 below.
    if (header > 0) {
        format.setHeadingLevel(header);
        format.setTopMargin(m_basePointSize * 0.6);
        format.setBottomMargin(m_basePointSize * 0.3);
    }
    // A list line gets its indent from listFormat instead; setting it here too would count it
    // twice.
    const int indent = lineAttributes.value(u"indent").toInt();
    if (indent > 0 && !lineAttributes.contains(u"list"))
        format.setIndent(indent);
    if (lineAttributes.value(u"blockquote").toBool()) {
        format.setLeftMargin(16);
        format.setProperty(QTextFormat::BlockQuoteLevel, 1);
    }
    // The check mark is only the block's marker; the line becomes a list item through listFormat.
    const QString list = lineAttributes.value(u"list").toString();
    if (list == u"checked")
        format.setMarker(QTextBlockFormat::MarkerType::Checked);
    else if (list == u"unchecked")
        format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    return format;
}

QTextListFormat DeltaTextFormats::listFormat(const QJsonObject& lineAttributes)
{
    QTextListFormat format;
    const QString list = lineAttributes.value(u"list").toString();
    // The style stays undefined for a line outside a list, which refreshLine takes as a sign to
    // create none.
    if (list.isEmpty())
        return format;
    // Every kind but "ordered" gets bullets, checklists included. List indents start at 1, so an
    // indent attribute of 2 becomes 3.
    format.setStyle(list == u"ordered" ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    format.setIndent(1 + lineAttributes.value(u"indent").toInt());
    return format;
}

QJsonObject DeltaTextFormats::inlineAttributesOf(const QTextFormat& format)
{
    return deltaFormatsJsonProperty(format, kInlineAttributes);
}

QJsonObject DeltaTextFormats::lineAttributesOf(const QTextFormat& format)
{
    return deltaFormatsJsonProperty(format, kLineAttributes);
}

QJsonObject DeltaTextFormats::embedOf(const QTextFormat& format) { return deltaFormatsJsonProperty(format, kEmbed); }

} // namespace oravela
