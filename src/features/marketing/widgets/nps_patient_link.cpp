/*
 * Asks for a patient in a small form dialog and hands the chosen id back to the awaiting caller as
 * text. The picker's change signal enables the generate button, and its click closes the dialog
 * with the id that the coroutine unwraps.
 */
#include "features/marketing/widgets/nps_patient_link.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/patients/patient_picker_field.h"

#include <QPushButton>

namespace oravela {

QCoro::Task<std::optional<QString>> askNpsPatient(QWidget* context)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Enviar para paciente"));
    dialog->setObjectName(QStringLiteral("npsPatientDialog"));
    auto* picker = new PatientPickerField(QStringLiteral("Paciente"));
    dialog->fields()->addFullWidthField(picker);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* generate = makeFilledButton(QStringLiteral("Gerar link"));
    generate->setObjectName(QStringLiteral("npsPatientGenerate"));
    // Nothing is picked yet, and the change signal alone enables the button from here on.
    generate->setEnabled(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(picker, &PatientPickerField::patientChanged, generate,
        [generate](const std::optional<QJsonObject>& patient) { generate->setEnabled(patient.has_value()); });
    QObject::connect(generate, &QPushButton::clicked, dialog, [dialog, picker] {
        if (const std::optional<QJsonObject>& patient = picker->patient())
            dialog->closeWith(jsonIdAsString(patient->value(u"id")).value_or(QString()));
    });
    dialog->setActions({ cancel, generate });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, QStringLiteral("nps_patient"));
    // A patient whose id cannot be read closes the dialog with empty text, which counts as a
    // cancel here, so a returned id is not empty.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
