#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>

namespace oravela {

// Adds two counts of positions, stopping at the largest int: counts read from outside (up to 1e9 each) may
// add up past it.
inline int addDeltaLengths(int a, int b)
{
    return int(std::min<qint64>(qint64(a) + b, std::numeric_limits<int>::max()));
}

// One operation of a rich-text delta: an insert of text or of an embed (a map with one key naming its
// type), a retain of positions (optionally formatting them) or a delete of positions.
class DeltaOp
{
public:
    enum class Kind { Insert, Retain, Delete };

    static DeltaOp insertText(QString text, QJsonObject attributes = {});
    static DeltaOp insertEmbed(QJsonObject embed, QJsonObject attributes = {});
    static DeltaOp retain(int length, QJsonObject attributes = {});
    static DeltaOp remove(int length);
    // The operation a JSON map describes; none for anything that is not a well-formed operation.
    static std::optional<DeltaOp> fromJson(const QJsonValue& value);

    Kind kind() const { return m_kind; }
    bool isInsert() const { return m_kind == Kind::Insert; }
    bool isTextInsert() const { return m_kind == Kind::Insert && !m_isEmbed; }
    bool isEmbed() const { return m_kind == Kind::Insert && m_isEmbed; }
    bool isRetain() const { return m_kind == Kind::Retain; }
    bool isDelete() const { return m_kind == Kind::Delete; }

    const QString& text() const { return m_text; }
    const QJsonObject& embed() const { return m_embed; }
    // The embed's type (its one key), empty for anything but an embed.
    QString embedType() const;
    const QJsonObject& attributes() const { return m_attributes; }
    // Positions taken: the text length (UTF-16 units), 1 for an embed, the count of a retain or delete.
    int length() const;

    void setAttributes(QJsonObject attributes) { m_attributes = std::move(attributes); }
    // Merging in place keeps building a long document linear.
    void appendText(const QString& text) { m_text += text; }
    void extend(int count) { m_count = addDeltaLengths(m_count, count); }
    // The part [offset, offset + length) of a text insert, retain or delete; an embed is taken whole.
    DeltaOp part(int offset, int length) const;

    QJsonObject toJson() const;
    bool operator==(const DeltaOp& other) const = default;

private:
    DeltaOp(Kind kind, QString text, QJsonObject embed, int count, QJsonObject attributes);

    Kind m_kind;
    bool m_isEmbed = false;
    QString m_text;
    QJsonObject m_embed;
    int m_count = 0;
    QJsonObject m_attributes;
};

} // namespace oravela
