#include "core/utils/table_sort.h"

#include "core/time/service_instant.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <variant>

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
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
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
    if (const std::optional<QDateTime> instant = parseServiceInstant(text))
        return instant;
    const std::optional<QDate> day = text.size() == 10 ? parseServiceDate(text) : std::nullopt;
    return day ? std::optional(day->startOfDay(Qt::UTC)) : std::nullopt;
}

template <typename T> int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// A present cell as its kind reads it; the order of the kinds is the order of the alternatives.
using TableCell = std::variant<double, QDateTime, QString>;

TableCell tableCellOf(const QVariant& value)
{
    if (const auto number = asNumber(value))
        return *number;
    if (const auto date = asDate(value))
        return *date;
    return value.toString().toLower();
}

} // namespace

int compareTableCells(const QVariant& a, const QVariant& b)
{
    if (isAbsent(a) || isAbsent(b))
        return isAbsent(a) == isAbsent(b) ? 0 : (isAbsent(a) ? 1 : -1);
    const TableCell cellA = tableCellOf(a);
    const TableCell cellB = tableCellOf(b);
    if (cellA.index() != cellB.index())
        return threeWay(cellA.index(), cellB.index());
    return std::visit(
        [&cellB](const auto& value) { return threeWay(value, std::get<std::decay_t<decltype(value)>>(cellB)); }, cellA);
}

JsonList sortedMaps(const JsonList& rows, const std::function<QVariant(const QJsonObject&)>& key, bool ascending)
{
    JsonList sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QJsonObject& x, const QJsonObject& y) {
        const int order = compareTableCells(key(x), key(y));
        return ascending ? order < 0 : order > 0;
    });
    return sorted;
}

} // namespace oravela
