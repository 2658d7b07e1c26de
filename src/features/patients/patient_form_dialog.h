#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/patients/patient_form_inputs.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class PatientFormScreen;
class UnsavedChangesPopScope;

// The patient form inside a dialog at most 900 wide and 90 % of the window high. It closes with the
// saved patient's id; it cannot be left while a save runs, and asks before typed changes are dropped.
class PatientFormDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the saved id as text (empty: nothing saved).
    static inline const QString dialogKey = QStringLiteral("patient_form");

    PatientFormDialog(QWidget* context, PatientFormInputs inputs);

    // Refused while the save runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSize();
    void guardChanges();
    // Closes the dialog to go to `path` once typed changes may be dropped; kept open as typed otherwise.
    QCoro::Task<> leaveFor(QString path);

    PatientFormScreen* m_form;
    // Where to go once the dialog has closed (the "Abrir" of a patient with the same CPF).
    QString m_pendingPath;
    UnsavedChangesPopScope* m_guard = nullptr;
};

// Shows the form for a new patient (no id) or for editing one; answers the saved patient's id, or none
// when the dialog was left without saving.
QCoro::Task<std::optional<QString>> showPatientFormDialog(QWidget* context, PatientFormInputs inputs);

} // namespace oravela
