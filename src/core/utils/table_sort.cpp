#include "core/utils/table_sort.h"

#include "core/time/service_instant.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace oravela {

namespace {

bool isAbsent(const QVariant& value) { return !value.isValid() || value.isNull(); }

std::optional<double> asNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    default:
        break;
    }
    const QString text = value.toString();
    // A number starts with a digit, a sign or a point (after spaces): a name is turned away before the
    // parser, which costs much more.
    const auto first = std::find_if_not(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (first == text.end() || !(first->isDigit() || *first == u'-' || *first == u'+' || *first == u'.'))
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // NaN would break the ordering the sort relies on.
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<QDateTime> asDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // Days start at midnight UTC, like instants written without a zone: no order depends on the computer.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay(Qt::UTC);
    const QString text = value.toString().trimmed();
    // Every date the service writes starts "yyyy-": a name is turned away before the parsers run, which
    // sorting thousands of names would feel.
    if (text.size() < 10 || text.at(4) != u'-' || !text.at(0).isDigit())
        return std::nullopt;
    if (const std::optional<QDateTime> instant = parseServiceInstant(text))
        return instant;
    const std::optional<QDate> day = text.size() == 10 ? parseServiceDate(text) : std::nullopt;
    return day ? std::optional(day->startOfDay(Qt::UTC)) : std::nullopt;
}

template <typename T> int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

TableSortKey::TableSortKey(const QVariant& value)
{
    if (isAbsent(value))
        return;
    if (const auto number = asNumber(value))
        m_cell = *number;
    else if (const auto date = asDate(value))
        m_cell = *date;
    else
        m_cell = value.toString().toLower();
}

int TableSortKey::compare(const TableSortKey& other) const
{
    if (!m_cell || !other.m_cell)
        return m_cell.has_value() == other.m_cell.has_value() ? 0 : (m_cell ? -1 : 1);
    if (m_cell->index() != other.m_cell->index())
        return threeWay(m_cell->index(), other.m_cell->index());
    const auto& theirs = *other.m_cell;
    return std::visit(
        [&theirs](const auto& value) { return threeWay(value, std::get<std::decay_t<decltype(value)>>(theirs)); },
        *m_cell);
}

int compareTableCells(const QVariant& a, const QVariant& b) { return TableSortKey(a).compare(TableSortKey(b)); }

JsonList sortedMaps(const JsonList& rows, const std::function<QVariant(const QJsonObject&)>& key, bool ascending)
{
    std::vector<std::pair<TableSortKey, qsizetype>> keyed;
    keyed.reserve(rows.size());
    for (qsizetype index = 0; index < rows.size(); ++index)
        keyed.emplace_back(TableSortKey(key(rows.at(index))), index);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& x, const auto& y) {
        const int order = x.first.compare(y.first);
        return ascending ? order < 0 : order > 0;
    });
    JsonList sorted;
    sorted.reserve(rows.size());
    for (const auto& [cell, index] : keyed)
        sorted.append(rows.at(index));
    return sorted;
}

} // namespace oravela
