#include "core/utils/json_id_index.h"

#include "core/json/json_read.h"

#include <limits>

namespace oravela {

namespace {

// The least integer is no id: left to jsonIdAsString, as are fractions and numbers past the range.
constexpr qint64 unreadId = std::numeric_limits<qint64>::min();

} // namespace

JsonIdIndex::JsonIdIndex(bool trimmed)
    : m_trimmed(trimmed)
{
}

std::optional<JsonIdIndex::Found> JsonIdIndex::add(const QJsonValue& id)
{
    if (id.isDouble()) {
        if (const qint64 number = id.toInteger(unreadId); number != unreadId)
            return addNumber(number);
    }
    QString text = jsonIdAsString(id).value_or(QString());
    if (m_trimmed)
        text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Digits that spell a number the way the number is spelled name the same id as that number.
    bool digits = false;
    const qint64 number = text.toLongLong(&digits);
    if (digits && QString::number(number) == text)
        return addNumber(number);
    return addText(text);
}

QString JsonIdIndex::text(qsizetype index) const
{
    const auto& id = m_ids.at(index);
    return std::holds_alternative<qint64>(id) ? QString::number(std::get<qint64>(id)) : std::get<QString>(id);
}

JsonIdIndex::Found JsonIdIndex::addNumber(qint64 number)
{
    if (const auto at = m_numbers.constFind(number); at != m_numbers.cend())
        return { *at, false };
    m_numbers.insert(number, m_ids.size());
    m_ids.append(number);
    return { m_ids.size() - 1, true };
}

JsonIdIndex::Found JsonIdIndex::addText(const QString& text)
{
    if (const auto at = m_texts.constFind(text); at != m_texts.cend())
        return { *at, false };
    m_texts.insert(text, m_ids.size());
    m_ids.append(text);
    return { m_ids.size() - 1, true };
}

} // namespace oravela
