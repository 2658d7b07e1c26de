#include "core/utils/table_sort.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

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
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString();
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dateTime.isValid())
        return dateTime;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date.startOfDay();
    return std::nullopt;
}

template <typename T> int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

int compareTableCells(const QVariant& a, const QVariant& b)
{
    if (isAbsent(a) || isAbsent(b))
        return isAbsent(a) == isAbsent(b) ? 0 : (isAbsent(a) ? 1 : -1);
    const auto numberA = asNumber(a);
    const auto numberB = asNumber(b);
    if (numberA && numberB)
        return threeWay(*numberA, *numberB);
    const auto dateA = asDate(a);
    const auto dateB = asDate(b);
    if (dateA && dateB)
        return threeWay(*dateA, *dateB);
    return threeWay(a.toString().toLower(), b.toString().toLower());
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
