/*
 * Gathers the results of a bulk change and words them. Successes are counted in changed and
 * failures go through refuse; doneText and failedText each report one side, so a partly refused
 * change yields both texts.
 */
#include "features/patients/models/patient_bulk_outcome.h"

namespace oravela {

void PatientBulkOutcome::refuse(const QString& name, const QString& reason)
{
    failedNames.append(name.trimmed().isEmpty() ? QStringLiteral("paciente sem nome") : name.trimmed());
    // An empty reason does not take the place: the first refusal that gives one fills it.
    if (failureReason.isEmpty())
        failureReason = reason;
}

QString PatientBulkOutcome::doneText(const QString& status) const
{
    if (changed == 0)
        return {};
    if (changed == 1)
        return QStringLiteral("1 paciente marcado como ") + status.toLower() + u'.';
    return QString::number(changed) + QStringLiteral(" pacientes marcados como ") + status.toLower() + u'.';
}

QString PatientBulkOutcome::failedText() const
{
    if (failedNames.isEmpty())
        return {};
    QString text = QStringLiteral("Não foi possível alterar o status de ") + failedNames.join(QStringLiteral(", "));
    if (!failureReason.isEmpty())
        text += QStringLiteral(": ") + failureReason;
    return text;
}

} // namespace oravela
