/*
 * Defines the question types and the one reading of a question's JSON that other code shares. A
 * type key maps to a family through a fixed table, and code that depends on the kind of answer
 * asks for the family instead of comparing keys. Reading fills a MarketingQuestion, whose defaults
 * stand in for a missing type and whose scale ends decide which chips can be drawn.
 */
#include "features/marketing/models/marketing_form_fields.h"

#include "core/json/json_read.h"

#include <QJsonArray>

namespace oravela {

const QList<MarketingFieldType>& marketingFieldTypes()
{
    using F = MarketingFieldFamily;
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // program. A type left out of this table is treated as text-like.
    static const QList<MarketingFieldType> types {
        { QStringLiteral("text"), QStringLiteral("Texto curto"), F::textLike },
        { QStringLiteral("textarea"), QStringLiteral("Texto longo"), F::textLike },
        { QStringLiteral("email"), QStringLiteral("E-mail"), F::textLike },
        { QStringLiteral("phone"), QStringLiteral("Telefone"), F::textLike },
        { QStringLiteral("cpf"), QStringLiteral("CPF"), F::textLike },
        { QStringLiteral("number"), QStringLiteral("Número"), F::textLike },
        { QStringLiteral("date"), QStringLiteral("Data"), F::textLike },
        { QStringLiteral("time"), QStringLiteral("Hora"), F::textLike },
        { QStringLiteral("radio"), QStringLiteral("Escolha única"), F::choice },
        { QStringLiteral("checkbox"), QStringLiteral("Múltipla escolha"), F::choice },
        { QStringLiteral("select"), QStringLiteral("Lista suspensa"), F::choice },
        { QStringLiteral("scale"), QStringLiteral("Escala de notas"), F::scale },
        { QStringLiteral("yesno"), QStringLiteral("Sim ou não"), F::yesNo },
        { QStringLiteral("section"), QStringLiteral("Título de seção"), F::section },
    };
    return types;
}

MarketingFieldFamily marketingFieldFamily(const QString& type)
{
    for (const MarketingFieldType& known : marketingFieldTypes()) {
        if (known.key == type)
            return known.family;
    }
    return MarketingFieldFamily::textLike;
}

bool isMarketingTextLike(const QString& type) { return marketingFieldFamily(type) == MarketingFieldFamily::textLike; }

bool isMarketingChoice(const QString& type) { return marketingFieldFamily(type) == MarketingFieldFamily::choice; }

QString MarketingQuestion::shownLabel() const
{
    return required && !isSection() ? label + QStringLiteral(" *") : label;
}

QList<int> MarketingQuestion::scaleValues() const
{
    QList<int> values;
    // Widened to 64 bits because the distance between two ints may not fit in an int. Equal ends
    // are allowed and give a single chip; 1 to 21 gives 21 chips, 1 to 22 gives none.
    if (max < min || qint64(max) - qint64(min) > marketingScaleMaxSpan)
        return values;
    for (int value = min; value <= max; ++value)
        values.append(value);
    return values;
}

MarketingQuestion readMarketingQuestion(const QJsonObject& question)
{
    MarketingQuestion read;
    const std::optional<QString> type = readOptionalText(question, u"field_type");
    // An empty type counts as a missing one and keeps the default "text".
    if (type && !type->isEmpty())
        read.type = *type;
    read.label = readText(question, u"label");
    read.required = readBool(question, u"required", false);
    read.placeholder = readText(question, u"placeholder");
    read.description = readText(question, u"description");
    // A missing or non-array `options` loops over an empty array, so the list stays empty.
    for (const QJsonValue& option : question.value(u"options").toArray())
        read.options.append(marketingValueText(option));
    const qint64 min = readInt(question, u"min", 1);
    const qint64 max = readInt(question, u"max", 10);
    // Ends past what an int holds are no scale anyone draws: they read as reversed.
    const bool fits = min >= INT_MIN && min <= INT_MAX && max >= INT_MIN && max <= INT_MAX;
    // If either end does not fit, both are replaced: a maximum of 3000000000 gives 1 and 0, for
    // which scaleValues returns nothing.
    read.min = fits ? int(min) : 1;
    read.max = fits ? int(max) : 0;
    return read;
}

QString marketingValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return {};
    // Lets options written as numbers or booleans be shown: 3 becomes "3" and true becomes "true".
    return value.toVariant().toString();
}

} // namespace oravela
