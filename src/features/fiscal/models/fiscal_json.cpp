/*
 * Reads JSON values into texts, numbers and lists for the fiscal records, and formats decimals as
 * text. Texts are read strictly, a wrong kind of value throwing, while an unreadable number or
 * list just comes back as none or empty. One malformed text thus stops the reading of a whole
 * record, and a malformed number costs only its own field.
 */
#include "features/fiscal/models/fiscal_json.h"

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace oravela {

FiscalRecordError::FiscalRecordError(const QString& key)
    : std::runtime_error(QStringLiteral("unexpected value for \"%1\"").arg(key).toStdString())
{
}

std::optional<QString> fiscalTextOrNull(const QJsonObject& record, QStringView key)
{
    // A missing key reads as undefined, which the overload below treats like null.
    return fiscalTextOrNull(record.value(key), key);
}

std::optional<QString> fiscalTextOrNull(const QJsonValue& value, QStringView key)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw FiscalRecordError(key.toString());
    return value.toString();
}

std::optional<QString> fiscalTextOrNull(const QJsonValue& value, QLatin1StringView key)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw FiscalRecordError(QString(key));
    return value.toString();
}

bool fiscalIsTrue(const QJsonObject& record, QStringView key) { return record.value(key) == QJsonValue(true); }

std::optional<double> fiscalDecimalFromText(const QString& text)
{
    QString number = text.trimmed();
    // Each comma turns into a point, so "1.234,5" becomes "1.234.5" and is refused instead of
    // being read as some other number.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> fiscalDecimal(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return fiscalDecimalFromText(value.toString());
    return std::nullopt;
}

QString fiscalDecimalText(double value, QChar separator)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // An exponent form such as "1e+20" must not get ".0" appended, as the result would no longer
    // be a number. 2 goes from "2" to "2.0" and then to "2,0".
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    text.replace(u'.', separator);
    return text;
}

QStringList fiscalTextList(const QJsonValue& value)
{
    QStringList texts;
    // toArray gives an empty array for any other kind of value, so the loop is simply not entered.
    for (const QJsonValue& item : value.toArray()) {
        if (item.isString())
            texts.append(item.toString());
        else if (item.isDouble())
            texts.append(jsonIdAsString(item).value_or(QString::number(item.toDouble())));
        else if (item.isBool())
            texts.append(item.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (item.isNull())
            texts.append(QStringLiteral("null"));
        else if (item.isObject())
            texts.append(QString::fromUtf8(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact)));
        else
            texts.append(QString::fromUtf8(QJsonDocument(item.toArray()).toJson(QJsonDocument::Compact)));
    }
    return texts;
}

} // namespace oravela
