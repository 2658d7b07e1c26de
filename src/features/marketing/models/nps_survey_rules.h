#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace oravela {

inline constexpr int npsKioskResetMinimum = 3;
inline constexpr int npsKioskResetMaximum = 120;

const QString& npsDefaultQuestion();

// "Publicada", "Arquivada", "Rascunho" for anything else.
QString npsSurveyStatusLabel(const QString& status);

// The five extra-question types as (value, label), in the order offered.
const QList<std::pair<QString, QString>>& npsQuestionTypes();
// The label of a type; the type itself when unknown.
QString npsQuestionTypeLabel(const QString& type);

struct NpsTemplate
{
    QString key;
    QString optionLabel;
    QString name;
    QString thankYou;
    int kioskResetSeconds;
    JsonList questions;
};

const QList<NpsTemplate>& npsTemplates();

// A whole number read strictly (digits, an optional sign, blanks around); none otherwise.
std::optional<int> npsWholeText(const QString& text);

// The kiosk reset typed: a whole number of seconds from 3 to 120, or the field's message.
std::variant<int, QString> npsKioskReset(const QString& text);

struct NpsScaleEnds
{
    int min;
    int max;
};

// The ends of a scale question: whole numbers with the minimum below the maximum, or the message.
std::variant<NpsScaleEnds, QString> npsScaleEnds(const QString& min, const QString& max);

// Renumbers `position` after the shown order; every other key of a question stays.
JsonList npsQuestionsInOrder(const JsonList& questions);

} // namespace oravela
