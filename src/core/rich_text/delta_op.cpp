/*
 * Builds delta operations and turns them to and from JSON. The public factories go through the
 * private constructor, and each operation fills only the fields its kind uses: text or embed for
 * an insert, a count for a retain or delete. The JSON reader checks its input, while the factories
 * take their arguments as given.
 */
#include "core/rich_text/delta_op.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

// A count read from JSON: a positive whole number, or none.
std::optional<int> deltaOpCount(const QJsonValue& value)
{
    const std::optional<qint64> whole = jsonWholePart(value);
    // Comparing with the original number refuses fractions: 2.5 never equals a whole number. The
    // upper limit also makes the narrowing to int lossless.
    if (!whole || *whole < 1 || *whole > 1'000'000'000 || double(*whole) != value.toDouble())
        return std::nullopt;
    return int(*whole);
}

} // namespace

DeltaOp::DeltaOp(Kind kind, QString text, QJsonObject embed, int count, QJsonObject attributes)
    : m_kind(kind)
    , m_isEmbed(kind == Kind::Insert && !embed.isEmpty())
    , m_text(std::move(text))
    , m_embed(std::move(embed))
    , m_count(count)
    , m_attributes(std::move(attributes))
{
}

DeltaOp DeltaOp::insertText(QString text, QJsonObject attributes)
{
    return DeltaOp(Kind::Insert, std::move(text), {}, 0, std::move(attributes));
}

DeltaOp DeltaOp::insertEmbed(QJsonObject embed, QJsonObject attributes)
{
    // The constructor takes an empty map for a text insert, so the flag is set again afterwards.
    DeltaOp op(Kind::Insert, {}, std::move(embed), 0, std::move(attributes));
    // An empty map is still an embed: it takes a position like any other.
    op.m_isEmbed = true;
    return op;
}

DeltaOp DeltaOp::retain(int length, QJsonObject attributes)
{
    return DeltaOp(Kind::Retain, {}, {}, length, std::move(attributes));
}

DeltaOp DeltaOp::remove(int length) { return DeltaOp(Kind::Delete, {}, {}, length, {}); }

std::optional<DeltaOp> DeltaOp::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    const QJsonValue attributesValue = map.value(u"attributes");
    const QJsonObject attributes = attributesValue.isObject() ? attributesValue.toObject() : QJsonObject();
    const QJsonValue insert = map.value(u"insert");
    if (insert.isString())
        return insertText(insert.toString(), attributes);
    if (insert.isObject())
        return insertEmbed(insert.toObject(), attributes);
    // An insert that is neither text nor map, null included, refuses the operation here, even when
    // it also holds a valid retain or delete.
    if (!insert.isUndefined())
        return std::nullopt;
    if (const auto count = deltaOpCount(map.value(u"retain")))
        return retain(*count, attributes);
    // Reached only without a usable retain: {"retain": 0, "delete": 3} reads as a delete of 3.
    // Attributes of a delete are dropped.
    if (const auto count = deltaOpCount(map.value(u"delete")))
        return remove(*count);
    return std::nullopt;
}

QString DeltaOp::embedType() const { return isEmbed() && !m_embed.isEmpty() ? m_embed.begin().key() : QString(); }

int DeltaOp::length() const
{
    if (m_kind != Kind::Insert)
        return m_count;
    return m_isEmbed ? 1 : int(m_text.size());
}

DeltaOp DeltaOp::part(int offset, int length) const
{
    switch (m_kind) {
    case Kind::Insert:
        if (m_isEmbed)
            return *this;
        // A text is cut at its end, so the part may be shorter than asked. For a retain or delete
        // the length is taken unchecked and the offset plays no role.
        return insertText(m_text.mid(offset, length), m_attributes);
    case Kind::Retain:
        return retain(length, m_attributes);
    case Kind::Delete:
        break;
    }
    return remove(length);
}

QJsonObject DeltaOp::toJson() const
{
    QJsonObject json;
    switch (m_kind) {
    case Kind::Insert:
        if (m_isEmbed)
            json.insert(QStringLiteral("insert"), m_embed);
        else
            json.insert(QStringLiteral("insert"), m_text);
        break;
    case Kind::Retain:
        json.insert(QStringLiteral("retain"), m_count);
        break;
    case Kind::Delete:
        json.insert(QStringLiteral("delete"), m_count);
        break;
    }
    // Empty attributes are left out; fromJson reads a missing map as an empty one.
    if (!m_attributes.isEmpty())
        json.insert(QStringLiteral("attributes"), m_attributes);
    return json;
}

} // namespace oravela
