#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/patients/models/patient_import.h"

namespace oravela {

// How an import went: patients brought in, rows skipped for a CPF already registered, and the rows the
// service rejected with its reasons.
class PatientImportResultDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientImportResult");

    PatientImportResultDialog(QWidget* context, const PatientImportResult& result);

private:
    QWidget* buildErrors(const PatientImportResult& result);
};

} // namespace oravela
