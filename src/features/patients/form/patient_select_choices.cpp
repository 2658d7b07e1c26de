/*
 * Builds the options of form selects. The list opens with a choice holding an invalid QVariant, so
 * that choosing nothing stays distinct from choosing an empty text.
 */
#include "features/patients/form/patient_select_choices.h"

namespace oravela {

AppSelectOption patientChoice(const QVariant& value, const QString& label)
{
    AppSelectOption option;
    option.value = value;
    option.label = label;
    return option;
}

QList<AppSelectOption> patientTextChoices(const QString& noneLabel, const QStringList& texts)
{
    QList<AppSelectOption> choices { patientChoice(QVariant(), noneLabel) };
    for (const QString& text : texts)
        choices.append(patientChoice(text, text));
    return choices;
}

} // namespace oravela
