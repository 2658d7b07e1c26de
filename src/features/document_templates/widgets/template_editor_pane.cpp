/*
 * Hosts one template editor at a time, or a placeholder when none is open. showEditor builds the
 * free-text form or the topic editor from a request and wires its close and save callbacks to the
 * pane's actions; both it and showPlaceholder first go through dropEditor, the single place where
 * an editor is let go. The pane shares a flag with the editor that tells whether a save's answer
 * was lost, and dropEditor reads it to decide whether the owner must hear of a template that may
 * be stored.
 */
#include "features/document_templates/widgets/template_editor_pane.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/topic_template_editor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

TemplateEditorPane::TemplateEditorPane(TemplateEditorPaneActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("templateEditorPane"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("templateEditorPlaceholder"));
    auto* column = new QVBoxLayout(m_placeholder);
    column->addStretch(1);
    auto* icon = new QLabel(m_placeholder);
    icon->setPixmap(appIconPixmap(AppIconKind::description, appColors().inkMuted, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("Selecione um modelo para editar"), m_placeholder);
    text->setTextFormat(Qt::PlainText);
    text->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    m_newButton = makeFilledButton(QStringLiteral("Novo modelo"), m_placeholder);
    connect(m_newButton, &QPushButton::clicked, this, [this] {
        if (m_actions.newModel)
            m_actions.newModel();
    });
    column->addWidget(m_newButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_layout->addWidget(m_placeholder);
}

void TemplateEditorPane::showEditor(const TemplateEditorRequest& request)
{
    // Asking again for the editor already shown keeps it, with its typed text and cursor; a
    // different key replaces it without asking, so a caller checks hasUnsavedChanges first.
    if (m_editor && request.key == m_key)
        return;
    // Goes before the new key is set, because dropEditor clears m_key and may call leftUnconfirmed
    // for the old editor.
    dropEditor();
    m_key = request.key;
    const auto closed = [this] {
        if (m_actions.closed)
            m_actions.closed();
    };
    const auto saved = [this] {
        // A save after a lost answer read the list again.
        m_lostBeforeLastSave = m_answerLost && *m_answerLost;
        if (m_actions.saved)
            m_actions.saved();
    };
    if (request.topic) {
        TopicTemplateInputs inputs;
        inputs.templateId = request.templateId;
        inputs.folderId = request.folderId;
        inputs.documentTypeId = request.documentTypeId;
        inputs.onClose = closed;
        inputs.onSaved = saved;
        auto* editor = new TopicTemplateEditor(std::move(inputs), this);
        // The flag is shared with the editor, so later changes to it are seen here without a
        // signal.
        m_answerLost = editor->answerLost();
        m_editor = editor;
    } else {
        DocumentFormInputs inputs;
        inputs.documentId = request.templateId;
        inputs.folderId = request.folderId;
        inputs.documentTypeId = request.documentTypeId;
        inputs.embedded = true;
        inputs.onClose = closed;
        inputs.onSaved = saved;
        auto* form = new DocumentFormScreen(std::move(inputs), this);
        m_answerLost = form->answerLost();
        m_editor = form;
    }
    m_placeholder->hide();
    m_layout->addWidget(m_editor);
    m_editor->show();
}

void TemplateEditorPane::showPlaceholder(bool canManage)
{
    dropEditor();
    // Without the right to manage, the placeholder keeps its icon and text and loses just the
    // button.
    m_newButton->setVisible(canManage);
    m_placeholder->show();
}

bool TemplateEditorPane::hasUnsavedChanges() const
{
    // qobject_cast gives null for a null pointer, so with the placeholder shown both casts fail
    // and the answer is false.
    if (const auto* form = qobject_cast<const DocumentFormScreen*>(m_editor.data()))
        return form->hasUnsavedChanges();
    const auto* topic = qobject_cast<const TopicTemplateEditor*>(m_editor.data());
    return topic && topic->hasUnsavedChanges();
}

void TemplateEditorPane::dropEditor()
{
    m_key.clear();
    // Worked out before the two fields are reset. Lost and then left gives true; lost and then
    // saved gives false, since that save set m_lostBeforeLastSave.
    const bool unconfirmed = m_answerLost && *m_answerLost && !m_lostBeforeLastSave;
    m_answerLost.reset();
    m_lostBeforeLastSave = false;
    if (!m_editor)
        return;
    // The editor may be inside its own close or save callback.
    m_editor->hide();
    m_editor->deleteLater();
    // Cleared before the callback, so leftUnconfirmed finds the pane with no editor and an empty
    // key.
    m_editor = nullptr;
    if (unconfirmed && m_actions.leftUnconfirmed)
        m_actions.leftUnconfirmed();
}

} // namespace oravela

#include "moc_template_editor_pane.cpp"
