/*
 * Builds the form for creating or editing one record tag and sends it to the print settings
 * service. The constructor fills m_recordType and m_documentTypeId from the tag or the tab, and
 * the fields' change handlers keep them current, so validation and save() read these two members
 * and not the select fields. refresh() brings the fields back in line with the chosen kind, and
 * setDocumentTypes() does the same for the document type list. save() hands the request to
 * m_saveAction, while showRecordTagDialog() runs the dialog and reports how it ended.
 */
#include "features/print_templates/widgets/record_tag_dialog.h"

#include "core/api/document/document_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/print_templates/models/record_tags.h"
#include "features/print_templates/record_tags_manager.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

// The id decides between update and create. The arguments are taken by value, so the coroutine
// frame owns the id and the body while the request is pending.
QCoro::Task<> sendTag(const PrintSettingsApi* api, std::optional<QString> id, QJsonObject body)
{
    if (id)
        co_await api->updateMedicalRecordTag(*id, body);
    else
        co_await api->createMedicalRecordTag(body);
}

// A type whose id cannot be read gets an empty string as its option value.
QList<AppSelectOption> documentTypeOptions(const JsonList& documentTypes)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& type : documentTypes)
        options.append({ jsonIdAsString(type.value(u"id")).value_or(QString()), type.value(u"name").toString() });
    return options;
}

} // namespace

RecordTagDialog::RecordTagDialog(
    QWidget* context, std::optional<QJsonObject> tag, std::optional<QString> tabRecordType, JsonList documentTypes)
    : AppFormDialog(context, tag ? QStringLiteral("Editar tag") : QStringLiteral("Nova tag"))
    , m_tag(std::move(tag))
{
    setObjectName(QStringLiteral("recordTagDialog"));
    // The tab's kind wins over the tag's own, and "evolution" is the last resort. With no tab
    // kind, a tag of "exame" starts as "exame", while a new tag or one without a record_type text
    // starts as "evolution".
    m_recordType = tabRecordType.value_or(
        m_tag ? m_tag->value(u"record_type").toString(QStringLiteral("evolution")) : QStringLiteral("evolution"));
    if (m_tag)
        m_documentTypeId = jsonIdAsString(m_tag->value(u"document_type_id"));
    m_name = new QLineEdit(m_tag ? m_tag->value(u"name").toString() : QString());
    m_name->setObjectName(QStringLiteral("tagName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    nameFrame->setValidator(
        [this]() -> std::optional<QString> {
            // The name is trimmed here as in save(), so a name of spaces alone is refused.
            if (m_name->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome da tag.");
            return std::nullopt;
        },
        true);
    fields()->addFullWidthField(nameFrame);
    // With a kind fixed by the tab this field is never made, and m_recordTypeField stays null.
    // Code that uses it, here or through recordTypeField(), has to check for that.
    if (!tabRecordType) {
        m_recordTypeField = new AppSelectField(QStringLiteral("Tipo base"));
        m_recordTypeField->setObjectName(QStringLiteral("tagRecordType"));
        QList<AppSelectOption> kinds;
        for (const RecordTypeInfo& kind : recordTypes())
            kinds.append({ kind.value, kind.label });
        m_recordTypeField->setOptions(kinds);
        // A cleared choice leaves m_recordType as it was, and refresh() then writes that kind back
        // into the field, so the form is never without a kind.
        connect(m_recordTypeField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            if (!value.isNull())
                m_recordType = value.toString();
            refresh();
        });
        fields()->addFullWidthField(m_recordTypeField);
    }
    m_documentTypeField = new AppSelectField(QStringLiteral("Tipo de documento"));
    m_documentTypeField->setObjectName(QStringLiteral("tagDocumentType"));
    // Here a cleared choice does count: the id becomes empty, and the validator below then refuses
    // a document tag.
    connect(m_documentTypeField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_documentTypeId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    // The test on the kind matters because the field is hidden for other kinds; without it an
    // error could block saving on a field the user cannot see.
    m_documentTypeField->setValidator([this](const QVariant&) -> std::optional<QString> {
        if (m_recordType == u"document" && !m_documentTypeId)
            return QStringLiteral("Escolha o tipo de documento da tag.");
        return std::nullopt;
    });
    // Who keeps the tags keeps their document types (the list itself still guards its own changes).
    const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    // The callback is empty because manageDocumentTypes() updates the list itself once it has read
    // it.
    m_documentTypeField->setManage(AppSelectManage { [this] { whileAlive(this, manageDocumentTypes(), [] {}); },
        mayManage, QStringLiteral("Gerenciar tipos de documento") });
    fields()->addFullWidthField(m_documentTypeField);
    // This needs both the field and m_documentTypeId in place, as it selects the tag's current
    // document type among the options.
    setDocumentTypes(std::move(documentTypes));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* ok = makeFilledButton(QStringLiteral("Salvar"));
    ok->setObjectName(QStringLiteral("tagSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &RecordTagDialog::save);
    setActions({ cancel, ok });
    m_saveAction = new SaveAction(this, ok, QStringLiteral("Operação falhou"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Operação falhou.")); });
    // The kinds too: the dialog closes with what was sent, so a choice made meanwhile would be lost.
    QList<QWidget*> locked { cancel, m_name, m_documentTypeField };
    // The kind field joins the locked ones when it exists; a null pointer must not get into the
    // list.
    if (m_recordTypeField)
        locked.append(m_recordTypeField);
    m_saveAction->lockWhileSaving(locked);
    refresh();
    // Focus is set from the event loop, after the constructor has returned. With m_name as the
    // context object, Qt drops the call if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

// Replaces the options and then selects m_documentTypeId again, so the choice is carried over when
// the list is read anew.
void RecordTagDialog::setDocumentTypes(JsonList documentTypes)
{
    m_documentTypeField->setOptions(documentTypeOptions(documentTypes));
    m_documentTypeField->setValue(m_documentTypeId ? QVariant(*m_documentTypeId) : QVariant());
}

// Hiding the document type does not clear m_documentTypeId, so going from "document" to another
// kind and back finds the earlier choice still held.
void RecordTagDialog::refresh()
{
    if (m_recordTypeField)
        m_recordTypeField->setValue(m_recordType);
    m_documentTypeField->setVisible(m_recordType == u"document");
}

// The types are read again when the manage dialog closes; a failure there leaves the list as it was.
QCoro::Task<> RecordTagDialog::manageDocumentTypes()
{
    // The dialog can be destroyed during either wait, and the coroutine does not keep it alive.
    // That is why self is tested after each co_await before a member is touched.
    QPointer<RecordTagDialog> self(this);
    co_await showDocumentTypesManager(this);
    if (!self)
        co_return;
    try {
        QCoro::Task<JsonList> read = readProvider(documentApiProvider).getDocumentTypes();
        JsonList types = co_await std::move(read);
        if (self)
            setDocumentTypes(std::move(types));
    } catch (...) {
    }
}

// Nothing is sent while a field is invalid. The name, id and body are worked out before run(), and
// the lambda holds copies, so the request does not read the fields again.
void RecordTagDialog::save()
{
    if (!validateAndScrollToFirstError(this))
        return;
    const QString name = m_name->text().trimmed();
    // Without m_tag there is no id, which makes sendTag() create a tag.
    const std::optional<QString> id = m_tag ? jsonIdAsString(m_tag->value(u"id")) : std::nullopt;
    const QJsonObject body = recordTagBody(name, m_recordType, m_documentTypeId);
    const PrintSettingsApi* api = &readProvider(printSettingsApiProvider);
    m_saveAction->run([api, id, body] { return sendTag(api, id, body); });
}

std::shared_ptr<const bool> RecordTagDialog::answerLost() const { return m_saveAction->answerLost(); }

// Resolves when the dialog has ended, with the end that runFormDialog() reports.
QCoro::Task<FormDialogEnd> showRecordTagDialog(
    QWidget* context, std::optional<QJsonObject> tag, std::optional<QString> tabRecordType, JsonList documentTypes)
{
    auto* dialog = new RecordTagDialog(context, std::move(tag), std::move(tabRecordType), std::move(documentTypes));
    // The flag is shared, so it stays readable after the dialog itself is gone.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, RecordTagDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_record_tag_dialog.cpp"
