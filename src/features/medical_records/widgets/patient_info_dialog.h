#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace oravela {

// "Informações do cadastro": the patient's registration read-only, in sections that show only what is
// filled, with the name to copy, the self-registration link to send and the way to the registration form.
// Closes with "editar" when the user asked for the form.
class PatientInfoDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patient_info");

    PatientInfoDialog(QWidget* context, QJsonObject patient);

private:
    QWidget* titleRow();
    QWidget* body();
    void sendRegistrationLink();

    QJsonObject m_patient;
    QPointer<QPushButton> m_link;
};

// Shows the dialog; true when the user asked to edit the registration.
QCoro::Task<bool> showPatientInfoDialog(QWidget* context, QJsonObject patient);

} // namespace oravela
