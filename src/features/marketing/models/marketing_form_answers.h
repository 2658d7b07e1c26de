#pragma once

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// The public page's copies of a form's questions: each one with its `field_index`, its place in the list
// the service sent, sections counted (it is what the answers name, not the `position` key).
JsonList indexedMarketingFields(const QJsonArray& fields);

// The answers to send, in question order: one {field_index, value} per question that is not a section and
// whose answer is not blank. `answerOf` gives a question's answer by its field index.
QJsonArray collectMarketingAnswers(
    const JsonList& fields, const std::function<std::optional<QString>(int fieldIndex)>& answerOf);

// What the public page posts: the answers, the captcha token when it holds one, and the patient token of a
// personal link as the link carried it (an empty one too).
QJsonObject marketingSubmitBody(
    const QJsonArray& answers, const std::optional<QString>& captchaToken, const std::optional<QString>& patientToken);

// A multiple-choice answer after ticking or unticking `option`: a ticked option goes last, so the answer
// keeps the order the respondent ticked in.
QStringList toggledMarketingChoice(const QStringList& ticked, const QString& option, bool on);

} // namespace oravela
