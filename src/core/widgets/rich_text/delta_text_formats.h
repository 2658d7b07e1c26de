#pragma once

#include <QJsonObject>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextListFormat>

namespace oravela {

// How delta attributes look in a QTextDocument. The attributes themselves ride along in the formats as
// compact JSON, so reading a document back gives exactly what was written, whatever Qt does to the look.
class DeltaTextFormats
{
public:
    // The inline attributes of a character (JSON text).
    static constexpr int kInlineAttributes = QTextFormat::UserProperty + 1;
    // The embed map of an object character (JSON text).
    static constexpr int kEmbed = QTextFormat::UserProperty + 2;
    // The line attributes of a block (JSON text).
    static constexpr int kLineAttributes = QTextFormat::UserProperty + 3;
    // The object type the embed view draws.
    static constexpr int kEmbedObjectType = QTextFormat::UserObject + 1;

    explicit DeltaTextFormats(qreal basePointSize);

    QTextCharFormat charFormat(const QJsonObject& inlineAttributes, const QJsonObject& lineAttributes) const;
    QTextCharFormat embedFormat(const QJsonObject& embed, const QJsonObject& inlineAttributes) const;
    QTextBlockFormat blockFormat(const QJsonObject& lineAttributes) const;
    // The list a line of these attributes belongs to; none (ListStyleUndefined) for a line outside lists.
    static QTextListFormat listFormat(const QJsonObject& lineAttributes);

    static QJsonObject inlineAttributesOf(const QTextFormat& format);
    static QJsonObject lineAttributesOf(const QTextFormat& format);
    static QJsonObject embedOf(const QTextFormat& format);

private:
    qreal m_basePointSize;
};

// Compact JSON text of a map, empty for an empty map.
QString compactJsonText(const QJsonObject& object);

} // namespace oravela
