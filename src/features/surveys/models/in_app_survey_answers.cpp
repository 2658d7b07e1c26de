/*
 * Reads the items to be rated from the survey's JSON, keeps one answer per group and key, and
 * builds the body to send from them. The setters keep stars and the not-used mark from standing
 * together, and group relies on that when it writes one or the other.
 */
#include "features/surveys/models/in_app_survey_answers.h"

#include "core/json/json_read.h"

#include <QJsonArray>

namespace oravela {

// Without a usable limit 3 applies, and the rest is held between -1 and 5: 9 becomes 5, and at -1
// no mark from 0 up needs a reason.
InAppSurveyAnswers::InAppSurveyAnswers(const QJsonObject& survey)
    : m_reasonMaxStars(int(std::clamp<qint64>(jsonWholePart(survey.value(u"reason_max_stars")).value_or(3), -1, 5)))
{
    // Modules come before services, each group in one run; the view puts its headings where the
    // group changes.
    for (const QString& group : { QStringLiteral("modules"), QStringLiteral("services") }) {
        for (const QJsonValue& value : survey.value(group).toArray()) {
            if (!value.isObject())
                continue;
            const QJsonObject item = value.toObject();
            m_items.append({ group, readText(item, u"key"), readText(item, u"label") });
        }
    }
}

// An item not answered yet gives an empty answer and adds no entry.
SurveyItemAnswer InAppSurveyAnswers::answer(const SurveyItem& item) const { return m_answers.value(keyOf(item)); }

void InAppSurveyAnswers::rate(const SurveyItem& item, int stars)
{
    SurveyItemAnswer& answer = m_answers[keyOf(item)];
    answer.stars = stars;
    answer.notUsed = false;
}

void InAppSurveyAnswers::setNotUsed(const SurveyItem& item, bool notUsed)
{
    SurveyItemAnswer& answer = m_answers[keyOf(item)];
    answer.notUsed = notUsed;
    // Taking the mark off again does not bring the earlier stars back.
    if (notUsed)
        answer.stars.reset();
}

void InAppSurveyAnswers::setReason(const SurveyItem& item, const QString& reason)
{
    // The reason outlives a change of stars, so it is still there if the mark goes low again.
    m_answers[keyOf(item)].reason = reason;
}

bool InAppSurveyAnswers::needsReason(const SurveyItem& item) const
{
    const SurveyItemAnswer given = answer(item);
    return given.stars && *given.stars <= m_reasonMaxStars;
}

bool InAppSurveyAnswers::hasModuleRating() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
        [this](const SurveyItem& item) { return item.group == u"modules" && answer(item).stars.has_value(); });
}

QJsonObject InAppSurveyAnswers::group(const QString& name) const
{
    QJsonObject answers;
    for (const SurveyItem& item : m_items) {
        if (item.group != name)
            continue;
        const SurveyItemAnswer given = answer(item);
        // A reason goes along with any rating, even a high one. Items neither rated nor marked are
        // left out of the body.
        if (given.stars)
            answers.insert(item.key, QJsonObject { { "stars", *given.stars }, { "reason", given.reason.trimmed() } });
        else if (given.notUsed)
            answers.insert(item.key, QJsonObject { { "not_used", true } });
    }
    return answers;
}

QJsonObject InAppSurveyAnswers::body(const QString& liked, const QString& suggestions) const
{
    return QJsonObject { { "modules", group(QStringLiteral("modules")) },
        { "services", group(QStringLiteral("services")) }, { "liked", liked.trimmed() },
        { "suggestions", suggestions.trimmed() } };
}

} // namespace oravela
