/*
 * Lets the user pick the patient for a waiting device document and asks the service to link the
 * two. showAttachExamDialog builds the dialog, suspends while runFormDialog runs it, and turns the
 * way it ended into a patient or nullopt. Inside, the picker's patientChanged signal governs the
 * attach button, whose click goes through attach() to SaveAction and linkDeviceImport.
 */
#include "features/device_connectors/widgets/attach_exam_dialog.h"

#include "core/api/network/network_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/device_connectors/models/device_connector_display.h"
#include "features/patients/patient_picker_field.h"

#include <QPushButton>

namespace oravela {

AttachExamDialog::AttachExamDialog(QWidget* context, QJsonObject deviceImport)
    : AppFormDialog(context, QString::fromUtf8("Anexar ao prontuário"))
    , m_import(std::move(deviceImport))
    , m_picker(new PatientPickerField(QStringLiteral("Paciente"), true))
    , m_attach(makeFilledButton(QStringLiteral("Anexar")))
{
    setObjectName(QStringLiteral("attachExamDialog"));
    fields()->addFullWidthField(makeWrappedLabel(
        DeviceConnectorDisplay::hintLine(m_import).value_or(QStringLiteral("Sem dados do paciente no documento.")),
        nullptr, "caption"));
    fields()->addFullWidthField(m_picker);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_attach, &QPushButton::clicked, this, &AttachExamDialog::attach);
    setActions({ cancel, m_attach });
    m_attach->setEnabled(false);
    // The handler reads m_save, which is assigned only further down, so nothing in between may
    // change the picked patient. During a save the button is left as SaveAction has it.
    connect(m_picker, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        if (!m_save->isSaving())
            m_attach->setEnabled(patient.has_value());
    });
    m_save = new SaveAction(this, m_attach, QStringLiteral("Anexar"));
    m_save->setFailureWording(
        [](std::exception_ptr) { return QString::fromUtf8("Não foi possível anexar o documento."); });
    // The picker is locked as well: the patient handed back is read from it on acceptance and must
    // be the one whose id was sent.
    m_save->lockWhileSaving({ cancel, m_picker });
}

std::shared_ptr<const bool> AttachExamDialog::answerLost() const { return m_save->answerLost(); }

void AttachExamDialog::attach()
{
    if (m_save->isSaving() || !m_picker->patient())
        return;
    // Going through QVariant accepts ids sent as text or as numbers: 17 and "17" both give "17",
    // whereas QJsonValue::toString() alone would turn the number into an empty string.
    const QString importId = m_import.value(u"id").toVariant().toString();
    const QString patientId = m_picker->patient()->value(u"id").toVariant().toString();
    m_save->run(
        [importId, patientId] { return readProvider(networkApiProvider).linkDeviceImport(importId, patientId); });
}

QCoro::Task<std::optional<QJsonObject>> showAttachExamDialog(
    QWidget* context, QJsonObject deviceImport, std::shared_ptr<bool> lost)
{
    auto* dialog = new AttachExamDialog(context, std::move(deviceImport));
    std::optional<QJsonObject> patient;
    // Taken once it closed, before it is deleted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &patient] { patient = dialog->picker()->patient(); });
    QCoro::Task<FormDialogEnd> running
        = runFormDialog(dialog, QStringLiteral("attach_device_import"), dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // Written on every ending, so a flag left true by an earlier call is cleared when this one is
    // saved or plainly cancelled.
    if (lost)
        *lost = end == FormDialogEnd::unconfirmed;
    if (end != FormDialogEnd::saved)
        co_return std::nullopt;
    co_return patient;
}

} // namespace oravela

#include "moc_attach_exam_dialog.cpp"
