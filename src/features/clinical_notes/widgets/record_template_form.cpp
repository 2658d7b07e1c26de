/*
 * Edits one record template, new or stored, in a form dialog. The constructor fills the fields
 * from the stored JSON and wires them to a SaveAction; save checks name and text, builds the
 * request body and hands it to that action, which runs it. Whether a template is updated or
 * created depends only on an id in m_stored. The text lives in the rich text controller m_body,
 * owned here and shared with the editor widget.
 */
#include "features/clinical_notes/widgets/record_template_form.h"

#include "core/api/document/document_api.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// Gives the stored formatting as compact JSON text, or an empty string when body_delta holds no
// readable operations; the plain body is passed along with it in either case.
QString storedDeltaText(const QJsonObject& stored)
{
    const std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(stored.value(u"body_delta"));
    return ops ? QString::fromUtf8(QJsonDocument(*ops).toJson(QJsonDocument::Compact)) : QString();
}

} // namespace

// The order of initialisation matters: the base class picks its title from `stored` before it is
// moved, and m_stored is declared ahead of m_body and m_name, which read from it.
RecordTemplateForm::RecordTemplateForm(QWidget* context, QJsonObject stored)
    : AppFormDialog(context, stored.isEmpty() ? QStringLiteral("Criar modelo") : QStringLiteral("Editar modelo"))
    , m_stored(std::move(stored))
    , m_body(RichTextContent::controllerFromContent({ storedDeltaText(m_stored), readText(m_stored, u"body") }))
    , m_name(new QLineEdit(readText(m_stored, u"title")))
{
    setObjectName(QStringLiteral("recordTemplateForm"));
    m_name->setObjectName(QStringLiteral("recordTemplateName"));
    m_nameFrame = new AppFieldFrame(QStringLiteral("Nome do modelo"), m_name);
    m_nameFrame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome do modelo.");
        return std::nullopt;
    });
    fields()->addField(m_nameFrame);
    m_type = new AppSelectField(QStringLiteral("Tipo de registro"), this);
    m_type->setObjectName(QStringLiteral("recordTemplateType"));
    m_type->setOptions({ { QVariant(), QStringLiteral("Todos os tipos") },
        { QStringLiteral("note"), QStringLiteral("Nota") }, { QStringLiteral("anamnesis"), QStringLiteral("Anamnese") },
        { QStringLiteral("evolution"), QStringLiteral("Evolução") } });
    const QString type = readText(m_stored, u"template_type");
    m_type->setValue(type.isEmpty() ? QVariant() : QVariant(type));
    m_type->setHelperText(QStringLiteral("Onde o modelo aparece no \"Inserir modelo\"."));
    fields()->addField(m_type);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Texto que entra no registro ao inserir o modelo…");
    options.minHeight = 260;
    auto* editor = new RichTextEditor(m_body.get(), options, this);
    editor->setObjectName(QStringLiteral("recordTemplateBody"));
    fields()->addFullWidthField(editor);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &RecordTemplateForm::reject);
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    saveButton->setObjectName(QStringLiteral("recordTemplateSave"));
    connect(saveButton, &QPushButton::clicked, this, &RecordTemplateForm::save);
    setActions({ cancel, saveButton });
    m_saveAction = new SaveAction(this, saveButton, QStringLiteral("Erro ao salvar o modelo"));
    m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
    // The inputs are locked along with "Cancelar", so the form cannot drift from the request
    // already sent.
    m_saveAction->lockWhileSaving({ cancel, m_name, m_type, editor });
    if (m_stored.isEmpty())
        m_name->setFocus();
}

// Runs while the controller is still alive; m_body frees it only after this body ends.
RecordTemplateForm::~RecordTemplateForm() { RichTextContent::disposeController(*m_body); }

// Shared ownership lets the caller read the flag after the dialog is gone.
std::shared_ptr<const bool> RecordTemplateForm::answerLost() const { return m_saveAction->answerLost(); }

// Checks the name first, then the text, and sends nothing if either is blank. Both are trimmed, so
// a text of spaces and line breaks counts as empty.
void RecordTemplateForm::save()
{
    if (!m_nameFrame->validate())
        return;
    const QString text = RichTextContent::plainTextFromController(*m_body).trimmed();
    if (text.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Escreva o texto do modelo."));
        return;
    }
    const QVariant type = m_type->value();
    // "body" is the trimmed plain text, "body_delta" the document with its formatting. The fixed
    // "other" and "published" are the values RecordTemplatesTab filters by; with different ones a
    // saved template would be missing from its list.
    const QJsonObject body { { "title", m_name->text().trimmed() }, { "body", text },
        { "body_delta", m_body->document().toJson() }, { "document_type", "other" },
        { "template_type", type.isNull() ? QJsonValue() : QJsonValue(type.toString()) }, { "status", "published" },
        { "patient_id", QJsonValue() } };
    const std::optional<QString> id = jsonIdAsString(m_stored.value(u"id"));
    // Captures copies of the id and body rather than the dialog, so the request does not depend on
    // its fields. discardValue gives both calls one result type, which the conditional expression
    // needs.
    m_saveAction->run([id, body] {
        DocumentApi& documents = readProvider(documentApiProvider);
        return id ? discardValue(documents.updateDocument(*id, body)) : discardValue(documents.createDocument(body));
    });
}

} // namespace oravela

#include "moc_record_template_form.cpp"
