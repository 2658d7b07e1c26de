/*
 * Shows a spinner and a fixed text while an import runs, with a leave guard that refuses each
 * attempt to close it, so the owner must call finish() on success and failure alike.
 */
#include "features/patients/widgets/patient_import_progress_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

PatientImportProgressDialog::PatientImportProgressDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("patientImportProgressDialog"));
    setWindowTitle(QStringLiteral("Importando pacientes"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    row->addWidget(new BusySpinner(24, appColors().sage600, this));
    row->addWidget(new QLabel(QStringLiteral("Importando pacientes…"), this));
    // The upload cannot be called back: leaving early would only hide that it still runs.
    setLeaveGuard([] { return false; }, [] {});
}

// forceReject() is needed because the guard always answers false. Deletion waits for the event
// loop, but callers should drop their pointer now.
void PatientImportProgressDialog::finish()
{
    forceReject();
    deleteLater();
}

} // namespace oravela

#include "moc_patient_import_progress_dialog.cpp"
