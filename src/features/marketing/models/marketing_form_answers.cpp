/*
 * Turns a form's question list and a respondent's replies into the JSON that gets posted. Each
 * question is first stamped with its index in the full list. Collecting then looks up replies by
 * that stamp, and the resulting array goes into the submit body beside the optional tokens.
 */
#include "features/marketing/models/marketing_form_answers.h"

#include "features/marketing/models/marketing_form_fields.h"

namespace oravela {

JsonList indexedMarketingFields(const QJsonArray& fields)
{
    JsonList indexed;
    indexed.reserve(fields.size());
    for (qsizetype index = 0; index < fields.size(); ++index) {
        QJsonObject question = fields.at(index).toObject();
        question.insert(QStringLiteral("field_index"), int(index));
        indexed.append(question);
    }
    return indexed;
}

QJsonArray collectMarketingAnswers(
    const JsonList& fields, const std::function<std::optional<QString>(int fieldIndex)>& answerOf)
{
    QJsonArray answers;
    for (const QJsonObject& question : fields) {
        // A section is skipped but has used up an index: with a section at 0, the first answer
        // carries 1.
        if (readMarketingQuestion(question).isSection())
            continue;
        const int fieldIndex = int(readInt(question, u"field_index", -1));
        const std::optional<QString> answer = answerOf(fieldIndex);
        // Trimming only decides whether the answer is blank; the value sent keeps its outer
        // spaces.
        if (!answer || answer->trimmed().isEmpty())
            continue;
        answers.append(QJsonObject { { "field_index", fieldIndex }, { "value", *answer } });
    }
    return answers;
}

QJsonObject marketingSubmitBody(
    const QJsonArray& answers, const std::optional<QString>& captchaToken, const std::optional<QString>& patientToken)
{
    QJsonObject body { { "answers", answers } };
    if (captchaToken)
        body.insert(QStringLiteral("captcha_token"), *captchaToken);
    if (patientToken)
        body.insert(QStringLiteral("patient_token"), *patientToken);
    return body;
}

QStringList toggledMarketingChoice(const QStringList& ticked, const QString& option, bool on)
{
    QStringList next = ticked;
    // Removing first keeps a re-ticked option from being listed twice: ticking A in [A, B] gives
    // [B, A].
    next.removeAll(option);
    if (on)
        next.append(option);
    return next;
}

} // namespace oravela
