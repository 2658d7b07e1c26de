/*
 * Builds the form that corrects one record and sends the correction to the service. The
 * constructor fills the fields from the entry, and the rich text lives in a controller that the
 * dialog owns and the editor works on. save() checks the title, builds a payload from the stored
 * entry and the current field values, and hands the request to the SaveAction. The request runs in
 * a free coroutine that emits saved() only after the service answered.
 */
#include "features/clinical_history/widgets/record_edit_dialog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/json/json_read.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_history/models/record_edit.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace oravela {

namespace {

// A free function taking its arguments by value, so the coroutine's frame owns them for the whole
// request and does not depend on the dialog. When the request throws, the exception leaves through
// the task and saved() is not emitted.
QCoro::Task<> saveRecordEdit(
    QPointer<RecordEditDialog> dialog, QString patientId, QString recordId, QJsonObject payload)
{
    const QJsonObject saved
        = co_await readProvider(medicalRecordApiProvider).updateMedicalRecord(patientId, recordId, payload);
    // The dialog can be destroyed while the request is on its way; the QPointer is null then.
    if (dialog)
        Q_EMIT dialog->saved(saved);
}

// Most of the window's height for the text: on a compact window all of it less the other fields and the
// buttons, else a little over half of it.
int editorHeight(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return 260;
    const int width = window->width();
    const int height = window->height();
    // On a compact window, a dialog height of 350 leaves 90 for the text, which the floor below
    // raises to 120. With no window to measure, the height is 260.
    const double tall = width < AppBreakpoints::compactBelow ? DialogMetrics::dialogHeight(height, width) - 260
                                                             : DialogMetrics::dialogHeight(height, width, 0.55);
    return std::max(120, int(tall));
}

} // namespace

RecordEditDialog::RecordEditDialog(QWidget* context, QString patientId, QJsonObject entry)
    : AppFormDialog(context, QStringLiteral("Editar registro"), FormDialogSizing { .baseWidth = 760, .cap = 1400 })
    , m_patientId(std::move(patientId))
    , m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("recordEditDialog"));
    m_type = new AppSelectField(QStringLiteral("Tipo"), this);
    m_type->setObjectName(QStringLiteral("recordEditType"));
    m_type->setOptions({ { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("anamnesis"), QStringLiteral("Anamnese") },
        { QStringLiteral("evolution"), QStringLiteral("Evolução") } });
    m_type->setValue(readText(m_entry, u"record_type"));
    fields()->addField(m_type);
    m_title = new QLineEdit(readText(m_entry, u"title"));
    m_title->setObjectName(QStringLiteral("recordEditTitle"));
    m_titleFrame = new AppFieldFrame(QStringLiteral("Título"), m_title);
    // A returned text is the error to show, an empty optional means valid. A title of spaces alone
    // is trimmed to nothing and refused.
    m_titleFrame->setValidator([this]() -> std::optional<QString> {
        if (m_title->text().trimmed().isEmpty())
            return QStringLiteral("Informe o título");
        return std::nullopt;
    });
    fields()->addField(m_titleFrame);
    // The delta may arrive as JSON text or as a JSON array, and the controller is given text in
    // both cases. An array is written out compactly; a missing delta becomes "[]", with the plain
    // body passed beside it.
    const QJsonValue delta = m_entry.value(u"body_delta");
    m_body = RichTextContent::controllerFromContent(
        { delta.isString() ? delta.toString()
                           : QString::fromUtf8(QJsonDocument(delta.toArray()).toJson(QJsonDocument::Compact)),
            readText(m_entry, u"body") });
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Conteúdo do registro…");
    options.minHeight = editorHeight(context);
    // Equal limits fix the editor's height. It is measured once, here, so resizing the window
    // later does not change it.
    options.maxHeight = options.minHeight;
    auto* editor = new RichTextEditor(m_body.get(), options, this);
    editor->setObjectName(QStringLiteral("recordEditBody"));
    fields()->addFullWidthField(editor);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &RecordEditDialog::reject);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    connect(m_saveButton, &QPushButton::clicked, this, &RecordEditDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao atualizar"));
    m_saveAction->lockWhileSaving({ cancel, m_type, m_title, editor });
}

// Defined here because the header only forward declares RichTextController, and the unique_ptr
// needs the full type to delete it.
RecordEditDialog::~RecordEditDialog() = default;

std::shared_ptr<const bool> RecordEditDialog::answerLost() const { return m_saveAction->answerLost(); }

void RecordEditDialog::save()
{
    if (!m_titleFrame->validate())
        return;
    // The payload is taken before the request starts. The text goes in twice, as plain text and as
    // the document's JSON, both read from m_body rather than from the editor.
    const QJsonObject payload = recordEditPayload(m_entry, m_title->text(),
        RichTextContent::plainTextFromController(*m_body), m_body->document().toJson(), m_type->value().toString());
    const QString recordId = jsonIdAsString(m_entry.value(u"id")).value_or(QString());
    QPointer<RecordEditDialog> self(this);
    m_saveAction->run([self, patientId = m_patientId, recordId, payload] {
        // This lambda is not a coroutine: it copies its captures into the arguments of one, so the
        // request does not need the lambda to stay alive.
        return saveRecordEdit(self, patientId, recordId, payload);
    });
}

} // namespace oravela

#include "moc_record_edit_dialog.cpp"
