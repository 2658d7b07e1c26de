/*
 * Turns a JSON record into the text a column shows and the value it sorts by. value() picks the
 * raw value, displayText() formats it by the column's kind, and sortValue() makes a number, a
 * date-time or a folded text of it, or of what a separate sort reader gives. The factories set the
 * kind and its defaults; the chained setters then change that same column in place.
 */
#include "core/widgets/data/data_column.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/search_fold.h"

#include <QDateTime>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// A JSON null, a missing key and an empty text all count as absent. Zero, false and a text of
// spaces do not.
bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

std::optional<double> numberOf(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Numeric texts pass too: "1250" reads as 1250, while "****" fails the conversion. Infinity
    // and NaN are refused, since they cannot be turned into an amount.
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<QDateTime> dateTimeOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // Only a trimmed text of exactly 10 characters, the length of yyyy-MM-dd, is tried as a day.
    // If that fails, it is still tried as an instant.
    const QString text = value.toString().trimmed();
    // A day alone stays that day; an instant is shown on the clinic's own calendar day.
    if (const std::optional<QDate> day = text.size() == 10 ? parseServiceDate(text) : std::nullopt)
        return day->startOfDay();
    return serviceClinicTime(text);
}

QString moneyText(const QVariant& value)
{
    if (isAbsent(value))
        return moneyFromCents(std::nullopt);
    // The value is already in cents: 123456 is shown as R$ 1.234,56, whether it came as a number
    // or as a numeric text.
    const auto number = numberOf(value);
    const auto cents = number ? roundedCents(*number) : std::nullopt;
    // A text that is not an amount ("****" for a withheld value), or one past any amount, is shown as it is.
    return cents ? formatCents(*cents) : value.toString();
}

QString dateText(const QVariant& value)
{
    if (isAbsent(value))
        return {};
    const auto moment = dateTimeOf(value);
    // A text that cannot be read as a date is shown unchanged, not hidden.
    return moment ? moment->date().toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
}

QVariant textSortValue(const QVariant& value)
{
    if (isAbsent(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Integers and doubles become one type, so a column that mixes them still compares by
        // size.
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    default:
        // Digits held in a text stay text here; they are not turned into a number.
        return foldSearchText(value.toString());
    }
}

} // namespace

DataColumn DataColumn::text(QString key, QString title)
{
    DataColumn column;
    column.key = std::move(key);
    column.title = std::move(title);
    return column;
}

DataColumn DataColumn::money(QString key, QString title)
{
    DataColumn column = text(std::move(key), std::move(title));
    column.kind = DataCellKind::money;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

DataColumn DataColumn::date(QString key, QString title)
{
    DataColumn column = text(std::move(key), std::move(title));
    column.kind = DataCellKind::date;
    return column;
}

DataColumn DataColumn::badges(QString title, std::function<DataBadge(const QJsonObject&)> badge)
{
    // The column has no record key: value() takes the badge's label, which is also what it sorts
    // by unless sortBy() sets another reader.
    DataColumn column = text({}, std::move(title));
    column.kind = DataCellKind::badge;
    column.badge = std::move(badge);
    return column;
}

DataColumn DataColumn::actionButtons(QList<RecordAction> actions)
{
    DataColumn column;
    column.kind = DataCellKind::actions;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    column.actions = std::move(actions);
    return column;
}

DataColumn DataColumn::checkBoxes(std::function<bool(const QJsonObject&)> checked)
{
    DataColumn column;
    column.kind = DataCellKind::check;
    column.alignment = Qt::AlignCenter;
    column.checked = std::move(checked);
    column.width = 40;
    return column;
}

// The setters return the column itself. Chained on a factory's result, that is a reference to a
// temporary, so store the finished column by value: a reference kept past the statement would
// dangle.
DataColumn& DataColumn::readBy(RecordReader read)
{
    reader = std::move(read);
    return *this;
}

DataColumn& DataColumn::sortBy(RecordReader read)
{
    sortReader = std::move(read);
    return *this;
}

DataColumn& DataColumn::withWidth(int pixels)
{
    width = pixels;
    return *this;
}

DataColumn& DataColumn::withMinWidth(int pixels)
{
    minWidth = pixels;
    return *this;
}

DataColumn& DataColumn::withShare(int parts)
{
    share = parts;
    return *this;
}

DataColumn& DataColumn::withLines(int most)
{
    // Zero or a negative count becomes one line.
    lines = std::max(1, most);
    return *this;
}

DataColumn& DataColumn::withExpandableText(DataExpandableText text)
{
    text.collapsedLines = std::max(1, text.collapsedLines);
    // The opened row is never shorter than the closed one: 5 collapsed and 3 expanded lines become
    // 5 and 5. The collapsed count must be corrected first, as this line builds on it.
    text.expandedLines = std::max(text.collapsedLines, text.expandedLines);
    // Copied before the text is moved away on the next line, so that the cell starts at its
    // collapsed height.
    lines = text.collapsedLines;
    expandable = std::move(text);
    return *this;
}

DataColumn& DataColumn::namingRows()
{
    namesRows = true;
    return *this;
}

DataColumn& DataColumn::keepingInView()
{
    keptInView = true;
    return *this;
}

DataColumn& DataColumn::keepingWholeText()
{
    keepsWholeText = true;
    return *this;
}

DataColumn& DataColumn::withStrongAmounts()
{
    strongAmounts = true;
    return *this;
}

DataColumn& DataColumn::withStrongText()
{
    strongText = true;
    return *this;
}

DataColumn& DataColumn::withDot(std::function<QColor(const QJsonObject&)> color)
{
    dot = std::move(color);
    return *this;
}

DataColumn& DataColumn::withAvatar(std::function<std::optional<QString>(const QJsonObject&)> photo)
{
    avatar = std::move(photo);
    return *this;
}

QVariant DataColumn::value(const QJsonObject& record) const
{
    // A reader wins over the badge and the key, even in a badge column. With none of the three the
    // value is invalid, which the rest of the code treats as absent.
    if (reader)
        return reader(record);
    if (kind == DataCellKind::badge && badge)
        return badge(record).label;
    return key.isEmpty() ? QVariant() : record.value(key).toVariant();
}

QString DataColumn::displayText(const QJsonObject& record) const
{
    switch (kind) {
    case DataCellKind::money:
        return moneyText(value(record));
    case DataCellKind::date:
        return dateText(value(record));
    case DataCellKind::actions:
    case DataCellKind::check:
        return {};
    case DataCellKind::text:
    case DataCellKind::badge:
        break;
    }
    const QVariant shown = value(record);
    // JSON numbers arrive as doubles; whole ones (ids, counts) read as integers, never in exponent form. Only a
    // double is read as a number: a text would be parsed for nothing, row after row.
    if (shown.typeId() == QMetaType::Double) {
        const double number = shown.toDouble();
        // 42.0 reads "42", while 3.5 goes on to toString(). The 1e15 limit keeps the cast well
        // inside qint64 and within the range where doubles hold whole numbers exactly; infinity
        // and NaN fail the test too.
        if (std::floor(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return shown.toString();
}

QVariant DataColumn::sortValue(const QJsonObject& record) const
{
    // The sort reader affects only the order; the cell still shows value().
    const QVariant raw = sortReader ? sortReader(record) : value(record);
    if (isAbsent(raw))
        return {};
    switch (kind) {
    case DataCellKind::money: {
        // Amounts are compared as they came, without the rounding to whole cents that the shown
        // text gets. One that is not a number sorts as text.
        const auto cents = numberOf(raw);
        return cents ? QVariant(*cents) : textSortValue(raw);
    }
    case DataCellKind::date: {
        // The time of day is kept, so two instants of the same day show the same text but still
        // sort by their hour.
        const auto moment = dateTimeOf(raw);
        return moment ? QVariant(*moment) : textSortValue(raw);
    }
    case DataCellKind::actions:
    case DataCellKind::check:
        return {};
    case DataCellKind::text:
    case DataCellKind::badge:
        break;
    }
    return textSortValue(raw);
}

Qt::CheckState headerCheckState(qsizetype ticked, qsizetype total)
{
    // 0 of 10 is unchecked, 3 of 10 partial and 10 of 10 checked. The test on the total must come
    // first: without it, 2 ticked of 0 rows would read as checked.
    if (ticked <= 0 || total <= 0)
        return Qt::Unchecked;
    return ticked >= total ? Qt::Checked : Qt::PartiallyChecked;
}

} // namespace oravela
