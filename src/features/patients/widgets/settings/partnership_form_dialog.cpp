/*
 * Shows a form filled from a JSON object, or blank without one, and sends its trimmed contents to
 * the patient API. The constructor builds the fields and wires the buttons; save validates, takes
 * a snapshot through body and hands a create or update request to the SaveAction, chosen by
 * whether m_id is empty. showPartnershipForm wraps all this in a coroutine that ends with how the
 * dialog was left.
 */
#include "features/patients/widgets/settings/partnership_form_dialog.h"

#include "core/api/patient/patient_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

PartnershipFormDialog::PartnershipFormDialog(QWidget* context, const std::optional<QJsonObject>& partnership)
    : AppFormDialog(context, partnership ? QStringLiteral("Editar parceria") : QStringLiteral("Nova parceria"),
        FormDialogSizing { 560, 1100 })
{
    setObjectName(QStringLiteral("partnershipFormDialog"));
    const QJsonObject current = partnership.value_or(QJsonObject());
    // An empty m_id marks a new partnership and makes save create instead of update; an object
    // whose id can't be read ends up the same way.
    m_id = jsonIdAsString(current.value(u"id")).value_or(QString());
    m_name = new QLineEdit(readText(current, u"name"));
    m_name->setObjectName(QStringLiteral("partnershipName"));
    auto* name = new AppFieldFrame(QStringLiteral("Nome da parceria *"), m_name);
    // The text is trimmed before the test, so a name of spaces only is refused like an empty one.
    // Returning nullopt means the field is valid.
    name->setValidator([edit = m_name]() -> std::optional<QString> {
        if (edit->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da parceria.");
        return std::nullopt;
    });
    fields()->addFullWidthField(name);
    m_contact = new QLineEdit(readText(current, u"contact_name"));
    m_contact->setObjectName(QStringLiteral("partnershipContact"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Pessoa de contato"), m_contact));
    m_phone = new QLineEdit;
    m_phone->setObjectName(QStringLiteral("partnershipPhone"));
    installInputFormatter(m_phone, AppMasks::phone());
    setMaskedText(m_phone, readText(current, u"phone"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Telefone"), m_phone));
    m_email = new QLineEdit(readText(current, u"email"));
    m_email->setObjectName(QStringLiteral("partnershipEmail"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("E-mail"), m_email));
    m_notes = new QPlainTextEdit(readText(current, u"notes"));
    m_notes->setObjectName(QStringLiteral("partnershipNotes"));
    // Room for about three lines: with a line spacing of 17 the height is 3 * 17 + 16 = 67 pixels.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), m_notes));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("partnershipSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(save, &QPushButton::clicked, this, &PartnershipFormDialog::save);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar a parceria"));
    // What is typed while the save runs would be dropped when the dialog closes on its answer.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    m_name->setFocus();
}

QJsonObject PartnershipFormDialog::body() const
{
    return QJsonObject { { "name", m_name->text().trimmed() }, { "contact_name", m_contact->text().trimmed() },
        { "phone", formattedFieldValue(m_phone) }, { "email", m_email->text().trimmed() },
        { "notes", m_notes->toPlainText().trimmed() } };
}

void PartnershipFormDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    // The lambdas below hold copies of this snapshot and of the id, so they don't depend on save
    // still being on the stack when they run.
    const QJsonObject sent = body();
    const PatientApi& api = readProvider(patientApiProvider);
    if (m_id.isEmpty())
        m_saveAction->run([&api, sent] { return discardValue(api.createPatientPartnership(sent)); });
    else
        m_saveAction->run([&api, sent, id = m_id] { return discardValue(api.updatePatientPartnership(id, sent)); });
}

std::shared_ptr<const bool> PartnershipFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// The partnership is taken by value because a coroutine keeps its parameters in its frame; a
// reference could outlive the caller's object across the co_await.
QCoro::Task<FormDialogEnd> showPartnershipForm(QWidget* context, std::optional<QJsonObject> partnership)
{
    auto* dialog = new PartnershipFormDialog(context, partnership);
    // Fetched before the dialog runs: the shared pointer keeps the flag alive by itself, so it can
    // be read even once the dialog is gone.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, PartnershipFormDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_partnership_form_dialog.cpp"
