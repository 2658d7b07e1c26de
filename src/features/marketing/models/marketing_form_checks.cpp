/*
 * Finds the first thing that stops a form from being saved and words it for the user. The name is
 * checked first, then that there is a question at all, then each question in order: its label, its
 * options if it is a choice, its ends if it is a scale. An empty optional means that a check
 * passed, so the first message found ends the search.
 */
#include "features/marketing/models/marketing_form_checks.h"

#include "features/marketing/models/marketing_form_fields.h"

namespace oravela {

namespace {

// A scale's end as the card wrote it: absent takes the reader's default, anything but a whole number is
// no end at all.
std::optional<qint64> marketingScaleEnd(const QJsonObject& question, QStringView key, qint64 absent)
{
    const QJsonValue value = question.value(key);
    if (value.isUndefined())
        return absent;
    return jsonIdAsInt(value);
}

std::optional<QString> marketingScaleError(const QJsonObject& question, const QString& number)
{
    // Read from the raw map, since the parsed question holds plain ints and cannot say that an end
    // was invalid.
    const std::optional<qint64> min = marketingScaleEnd(question, u"min", 1);
    const std::optional<qint64> max = marketingScaleEnd(question, u"max", 10);
    if (!min || !max)
        return QStringLiteral("Escreva as notas mínima e máxima da pergunta %1 com números inteiros.").arg(number);
    if (*min >= *max)
        return QStringLiteral("Na pergunta %1, a nota mínima precisa ser menor que a máxima.").arg(number);
    // The span counts steps, not grades: 0 to 20 has a span of 20 and passes with 21 grades, 0 to
    // 21 is refused.
    if (*max - *min > marketingScaleMaxSpan)
        return QStringLiteral("Na pergunta %1, a escala pode ter no máximo %2 notas.")
            .arg(number)
            .arg(marketingScaleMaxSpan + 1);
    return std::nullopt;
}

std::optional<QString> marketingQuestionError(const QJsonObject& question, const QString& number)
{
    const MarketingQuestion read = readMarketingQuestion(question);
    // Sections come through here too, so one without a title is refused as well.
    if (read.label.trimmed().isEmpty())
        return QStringLiteral("Escreva o texto da pergunta %1.").arg(number);
    // One filled option is enough, even beside blank ones; an empty list is refused because
    // none_of is true for it.
    if (isMarketingChoice(read.type)
        && std::none_of(read.options.cbegin(), read.options.cend(),
            [](const QString& option) { return !option.trimmed().isEmpty(); }))
        return QStringLiteral("Escreva as opções de resposta da pergunta %1.").arg(number);
    if (read.type == u"scale")
        return marketingScaleError(question, number);
    return std::nullopt;
}

} // namespace

std::optional<QString> marketingFormRequiredFieldError(const JsonList& questions, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("O nome do formulário é obrigatório.");
    if (questions.isEmpty())
        return QStringLiteral("Adicione pelo menos uma pergunta.");
    for (qsizetype index = 0; index < questions.size(); ++index) {
        if (std::optional<QString> error = marketingQuestionError(questions.at(index), QString::number(index + 1)))
            return error;
    }
    return std::nullopt;
}

} // namespace oravela
