#pragma once

#include <QString>
#include <QStringList>

namespace oravela {

// What a status change over several patients came to, one request per patient.
struct PatientBulkOutcome
{
    int changed = 0;
    QStringList failedNames;
    // The service's reason for the first refusal.
    QString failureReason;

    void refuse(const QString& name, const QString& reason);
    // "1 paciente marcado como ativo." / "7 pacientes marcados como inativo."; empty when nothing changed.
    QString doneText(const QString& status) const;
    // Names every refused patient; empty when none was refused.
    QString failedText() const;
};

} // namespace oravela
