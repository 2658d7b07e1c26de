/*
 * Turns the two stored pricing numbers into text for editing and the typed text back into a JSON
 * body. bodyOver starts from body, then restores the stored value of a field whose text is
 * unchanged. It finds that out by calling taxText and costText again, so the fields must have been
 * filled with exactly those texts.
 */
#include "features/procedures/models/pricing_parameters.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/pricing/cents_calculator.h"

namespace oravela {

QString PricingParameters::taxText(const QJsonValue& stored)
{
    if (stored.isNull() || stored.isUndefined())
        return {};
    // A stored 6.5 becomes "6,50". A value that is present but not readable as a number shows as
    // "0,00", while a null one stays empty.
    return QString::number(decimalFromJson(stored).value_or(0), 'f', 2).replace(u'.', u',');
}

QString PricingParameters::costText(const QJsonValue& stored)
{
    const std::optional<double> reais = decimalFromJson(stored);
    // The text has whole cents, so 0.125 (12.5 cents) cannot be shown exactly; bodyOver exists to
    // keep that precision.
    const std::optional<qint64> cents = reais ? roundedCents(*reais * 100) : std::nullopt;
    return cents ? formatCents(*cents) : QString();
}

std::optional<QJsonObject> PricingParameters::body(const QString& taxText, const QString& costText)
{
    // A blank tax is accepted as the default Percent, whereas a typed text that does not parse
    // stops the save.
    std::optional<Percent> tax = taxText.trimmed().isEmpty() ? std::optional(Percent {}) : parsePercent(taxText);
    if (!tax)
        return std::nullopt;
    const qint64 cents = AppMasks::parseCurrencyCents(costText).value_or(0);
    return QJsonObject { { "default_tax_percentage", tax->value() },
        { "structural_cost_per_minute", double(cents) / 100.0 } };
}

std::optional<QJsonObject> PricingParameters::bodyOver(
    const QJsonObject& stored, const QString& typedTax, const QString& typedCost)
{
    std::optional<QJsonObject> sent = body(typedTax, typedCost);
    if (!sent)
        return std::nullopt;
    const auto keepUntouched = [&](const char* key, const QString& typed, const QString& shown) {
        // Any difference in the text, even "6,5" against "6,50", counts as an edit and leaves the
        // typed value in the body.
        if (typed != shown)
            return;
        const QJsonValue value = stored.value(QLatin1String(key));
        const std::optional<double> number = decimalFromJson(value);
        // A readable number is sent as a JSON number even if it was stored as text. A missing key
        // goes as null, and anything else goes back as it was.
        sent->insert(QLatin1String(key), number ? QJsonValue(*number) : (value.isUndefined() ? QJsonValue() : value));
    };
    keepUntouched("default_tax_percentage", typedTax, taxText(stored.value(u"default_tax_percentage")));
    keepUntouched("structural_cost_per_minute", typedCost, costText(stored.value(u"structural_cost_per_minute")));
    return sent;
}

QString PricingParameters::hourEquivalent(const QString& costText)
{
    // Multiplying whole cents keeps the sum exact: 85 × 60 = 5100, shown as "51,00".
    const qint64 cents = AppMasks::parseCurrencyCents(costText).value_or(0) * 60;
    return QStringLiteral("Equivalente hora: R$ ") + QString::number(double(cents) / 100.0, 'f', 2).replace(u'.', u',');
}

} // namespace oravela
