#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace oravela {

// A fiscal record the service sent in a shape the client cannot read (a number where a text belongs). The
// fiscal screen treats it as a failed load.
class FiscalRecordError : public std::runtime_error
{
public:
    explicit FiscalRecordError(const QString& key);
};

// A key that holds a text or nothing: the text, or none for null and a missing key. Any other kind of value
// throws FiscalRecordError.
std::optional<QString> fiscalTextOrNull(const QJsonObject& record, QStringView key);
// The same for a value already read, `key` naming it in the error.
std::optional<QString> fiscalTextOrNull(const QJsonValue& value, QStringView key);
std::optional<QString> fiscalTextOrNull(const QJsonValue& value, QLatin1StringView key);
// Only the JSON boolean true counts.
bool fiscalIsTrue(const QJsonObject& record, QStringView key);
// A decimal typed with a comma or a point ("2,5", "2.5"); none when the trimmed text is not one number.
std::optional<double> fiscalDecimalFromText(const QString& text);
// A number as it stands, or a text read by fiscalDecimalFromText; none for anything else.
std::optional<double> fiscalDecimal(const QJsonValue& value);
// The shortest text of `value` with `separator` as the decimal mark and ".0" for whole numbers (2 → "2,0").
QString fiscalDecimalText(double value, QChar separator = u',');
// Each item of a list as text, in order; anything but a list gives none.
QStringList fiscalTextList(const QJsonValue& value);

} // namespace oravela
