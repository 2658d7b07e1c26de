/*
 * Turns the service's warning rule into editable lists and back, and writes the default text of
 * quantity warnings. Warnings stay whole JSON objects from fromRecord to toBody, so keys this code
 * does not read are sent back too. The generated wording and the pattern that recognizes it must
 * agree, since setMode relies on it to tell the program's texts from the user's.
 */
#include "features/stock/models/stock_alert_rules.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

JsonList thresholdsOf(const QJsonObject& rule, QStringView key)
{
    JsonList kept;
    // A missing or non-array list reads as empty, and entries that are not objects are dropped.
    for (const QJsonValue& entry : rule.value(key).toArray()) {
        if (entry.isObject())
            kept.append(entry.toObject());
    }
    return kept;
}

} // namespace

QString generatedQuantityLabel(const QString& mode, qint64 value)
{
    if (mode == u"percentage")
        return QString::number(value) + QStringLiteral("% acima do mínimo");
    return QStringLiteral("Faltam %1 para o mínimo").arg(value);
}

bool isGeneratedQuantityLabel(const QString& label)
{
    // Mirrors the two forms of generatedQuantityLabel; wording changed only there would make
    // setMode keep old generated texts as if the user had typed them.
    static const QRegularExpression generated(QStringLiteral("^(Faltam \\d+ para o mínimo|\\d+% acima do mínimo)$"));
    const QString text = label.trimmed();
    return text.isEmpty() || generated.match(text).hasMatch();
}

StockAlertRules StockAlertRules::fromRecord(const QJsonValue& rule)
{
    const QJsonObject record = rule.toObject();
    StockAlertRules rules;
    const QString mode = readText(record, u"quantity_mode");
    // An empty mode leaves the default in place; other text is taken as it came.
    if (!mode.isEmpty())
        rules.mode = mode;
    rules.quantity = thresholdsOf(record, u"quantity_thresholds");
    rules.expiry = thresholdsOf(record, u"expiry_thresholds");
    return rules;
}

QJsonObject StockAlertRules::toBody() const
{
    return QJsonObject { { "quantity_mode", mode }, { "quantity_thresholds", toJsonArray(quantity) },
        { "expiry_thresholds", toJsonArray(expiry) } };
}

void StockAlertRules::addQuantity()
{
    // Only percentage starts at 20; the other modes, "disabled" included, start at 10.
    const qint64 value = mode == u"percentage" ? 20 : 10;
    quantity.append(
        QJsonObject { { "value", value }, { "label", generatedQuantityLabel(mode, value) }, { "color", "orange" } });
}

void StockAlertRules::addExpiry()
{
    expiry.append(
        QJsonObject { { "days", 30 }, { "label", QStringLiteral("Vence em 30 dias") }, { "color", "yellow" } });
}

void StockAlertRules::setMode(const QString& newMode)
{
    mode = newMode;
    for (QJsonObject& warning : quantity) {
        // Only the label changes, not the value: "Faltam 10 para o mínimo" becomes "10% acima do
        // mínimo" on the change to percentage. A blank label is filled in as well.
        if (isGeneratedQuantityLabel(readText(warning, u"label")))
            warning.insert("label", generatedQuantityLabel(mode, jsonWholePart(warning.value(u"value")).value_or(0)));
    }
}

} // namespace oravela
