#include "core/utils/table_sort.h"

#include "core/time/service_instant.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <numeric>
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

// QString::toLower goes through the full Unicode tables for every character, which a sort of thousands of
// names feels. Latin-1 has only one-to-one mappings (capitals A-Z and U+00C0-U+00DE but U+00D7), so such a
// text is lowered here; any other text keeps the full mapping.
QString lowered(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit > 0xFF)
            return text.toLower();
        const bool capital = (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7);
        *out++ = QChar(char16_t(capital ? unit + 0x20 : unit));
    }
    return result;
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
        m_cell = lowered(value.toString());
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
    std::vector<TableSortKey> keys;
    keys.reserve(rows.size());
    for (const QJsonObject& row : rows)
        keys.emplace_back(key(row));
    return sortedByKeys(rows, keys, ascending);
}

namespace {

bool inOrder(const TableSortKey& a, const TableSortKey& b, bool ascending)
{
    const int sign = a.compare(b);
    return ascending ? sign < 0 : sign > 0;
}

} // namespace

JsonList sortedByKeys(const JsonList& rows, const std::vector<TableSortKey>& keys, bool ascending)
{
    return rowsInOrder(rows, sortedRowNumbers(keys, 0, ascending));
}

std::vector<qsizetype> sortedRowNumbers(const std::vector<TableSortKey>& keys, qsizetype from, bool ascending)
{
    // The sort moves row numbers, not the keys: a key holding a text or a date is dear to move.
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), from);
    std::stable_sort(order.begin(), order.end(), [&keys, from, ascending](qsizetype x, qsizetype y) {
        return inOrder(keys[size_t(x - from)], keys[size_t(y - from)], ascending);
    });
    return order;
}

std::vector<qsizetype> mergedSortedRuns(
    std::vector<std::vector<qsizetype>> runs, const std::vector<TableSortKey>& keys, bool ascending)
{
    const auto less
        = [&keys, ascending](qsizetype x, qsizetype y) { return inOrder(keys[size_t(x)], keys[size_t(y)], ascending); };
    // Merged two by two: a merge keeps equal rows of the earlier run first, as a stable sort does.
    while (runs.size() > 1) {
        std::vector<std::vector<qsizetype>> next;
        for (size_t at = 0; at + 1 < runs.size(); at += 2) {
            std::vector<qsizetype> both(runs[at].size() + runs[at + 1].size());
            std::merge(runs[at].begin(), runs[at].end(), runs[at + 1].begin(), runs[at + 1].end(), both.begin(), less);
            next.push_back(std::move(both));
        }
        if (runs.size() % 2 == 1)
            next.push_back(std::move(runs.back()));
        runs = std::move(next);
    }
    return runs.empty() ? std::vector<qsizetype>() : std::move(runs.front());
}

JsonList rowsInOrder(const JsonList& rows, const std::vector<qsizetype>& order)
{
    JsonList sorted;
    sorted.reserve(qsizetype(order.size()));
    for (const qsizetype index : order)
        sorted.append(rows.at(index));
    return sorted;
}

} // namespace oravela
