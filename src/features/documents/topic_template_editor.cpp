/*
 * Edits one template, a name plus a list of medications, and stores it through DocumentApi as a
 * new document or, when a templateId is given, as an update. The constructor builds the widgets
 * and starts load for an existing template; save checks the fields and leaves the sending to
 * runSave. m_loading, m_saving and m_loadFailed hold the state, and refresh carries them into the
 * widgets, so it has to follow a change of any of them. Both coroutines keep a QPointer to the
 * editor and check it after their wait, before they touch a member.
 */
#include "features/documents/topic_template_editor.h"

#include "core/api/document/document_api.h"
#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/prescription_medications_composer.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

// The initial medications go in before the first snapshot, so they count as clean content: a new
// template prefilled from a prescription reports no unsaved change until the user edits it.
TopicTemplateEditor::TopicTemplateEditor(TopicTemplateInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_medications(new PrescriptionMedicationsController(this))
{
    setObjectName(QStringLiteral("topicTemplateEditor"));
    m_medications->addAll(m_inputs.initialMedications);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    // The title and both buttons sit in a widget of their own, so refresh can hide the whole row
    // with one call.
    m_header = new QWidget(this);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(
        m_inputs.templateId ? QStringLiteral("Modelo em tópicos") : QStringLiteral("Novo modelo em tópicos"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    header->addWidget(title, 1);
    m_save = makeFilledButton(QStringLiteral("Salvar modelo"), this);
    m_save->setObjectName(QStringLiteral("topicSave"));
    m_save->setIcon(themedIcon(QStringLiteral("save"), Qt::white));
    m_saveRing = new BusyButtonIcon(m_save, Qt::white);
    connect(m_save, &QPushButton::clicked, this, &TopicTemplateEditor::save);
    header->addWidget(m_save);
    m_close = new QToolButton(this);
    m_close->setIcon(themedIcon(QStringLiteral("close"), appColors().ink));
    m_close->setToolTip(QStringLiteral("Fechar"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_inputs.onClose)
            m_inputs.onClose();
    });
    header->addWidget(m_close);
    layout->addWidget(m_header);

    auto* spinner = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addWidget(new BusySpinner(28, currentAccent().primary, spinner), 0, Qt::AlignCenter);
    m_spinner = spinner;
    layout->addWidget(m_spinner, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 8, 0);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("topicName"));
    m_name->setPlaceholderText(QStringLiteral("Dor lombar"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome do modelo"), m_name, body);
    nameFrame->setHelperText(
        QStringLiteral("Todos os campos são facultativos; ao usar o modelo, a receita já sai preenchida."));
    bodyLayout->addWidget(nameFrame);
    m_composer = new PrescriptionMedicationsComposer(m_medications, body);
    bodyLayout->addWidget(m_composer, 1);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns the background fill of its widget on, so this has to come after
    // it.
    body->setAutoFillBackground(false);
    m_body = scroll;
    layout->addWidget(m_body, 1);
    // refresh touches the header, the fields and the composer, so it can run only once they all
    // exist.
    refresh();
    m_clean = snapshot();
    // A QCoro task runs up to its first wait inside the call, so m_loading is already set and the
    // spinner shown when the constructor returns.
    if (m_inputs.templateId)
        whileAlive(this, load(*m_inputs.templateId), [] {});
}

TopicTemplateEditor::~TopicTemplateEditor() = default;

// Holds just what the user can edit here. The title is trimmed as in runSave, so "Dor lombar " and
// "Dor lombar" compare as equal.
QJsonObject TopicTemplateEditor::snapshot() const
{
    return QJsonObject { { "title", m_name->text().trimmed() },
        { "medications", toJsonArray(m_medications->payload()) } };
}

// While loading, or after a failed load, the fields don't stand for the stored template, so a
// difference from m_clean means nothing and the answer is false.
bool TopicTemplateEditor::hasUnsavedChanges() const { return !m_loading && !m_loadFailed && snapshot() != m_clean; }

void TopicTemplateEditor::refresh()
{
    // While the template loads only the spinner shows.
    m_spinner->setVisible(m_loading);
    m_header->setVisible(!m_loading);
    m_body->setVisible(!m_loading);
    m_save->setEnabled(!m_saving && !m_loading && !m_loadFailed);
    m_saveRing->setBusy(m_saving);
    m_close->setEnabled(!m_saving);
    m_name->setEnabled(!m_saving);
    m_composer->setEnabled(!m_saving);
}

QCoro::Task<> TopicTemplateEditor::load(QString id)
{
    QPointer<TopicTemplateEditor> self(this);
    m_loading = true;
    refresh();
    try {
        auto request = readProvider(documentApiProvider).getDocument(id);
        const QJsonObject record = co_await std::move(request);
        // The editor may have been deleted during the wait; self is then null and no member may be
        // touched.
        if (!self)
            co_return;
        m_name->setText(readText(record, u"title"));
        // The stored folder and type replace those passed in, because runSave sends both back with
        // the update; without this an update could send a null folder_id.
        m_inputs.folderId = jsonIdAsString(record.value(u"folder_id"));
        m_inputs.documentTypeId = jsonIdAsString(record.value(u"document_type_id"));
        // The constructor may have added initial medications; they are dropped first so that they
        // don't mix with the stored ones.
        m_medications->clear();
        m_medications->addAll(readList(record, u"medications"));
        // Taken from the filled fields and not from the record, so that both sides of the later
        // comparison have the same form.
        m_clean = snapshot();
    } catch (...) {
        if (self) {
            // Nothing of the stored template is known: saving it now would overwrite it with what is shown.
            m_loadFailed = true;
            m_save->setEnabled(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir o modelo"), std::current_exception()));
        }
    }
    if (!self)
        co_return;
    // Reached after success and after failure alike, so the spinner gives way to the form in both
    // cases.
    m_loading = false;
    refresh();
    if (m_loadFailed)
        m_save->setEnabled(false);
}

void TopicTemplateEditor::save()
{
    if (m_saving || m_loading || m_loadFailed)
        return;
    if (m_name->text().trimmed().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Dê um nome ao modelo."));
        return;
    }
    if (m_medications->payload().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Lance pelo menos um medicamento."));
        return;
    }
    // The completion callback is empty because runSave reports success and failure itself.
    whileAlive(this, runSave(), [] {});
}

QCoro::Task<> TopicTemplateEditor::runSave()
{
    QPointer<TopicTemplateEditor> self(this);
    m_saving = true;
    refresh();
    const QString name = m_name->text().trimmed();
    QJsonObject body { { "title", name }, { "document_type", "template" }, { "template_type", "topic" },
        { "folder_id", m_inputs.folderId ? QJsonValue(*m_inputs.folderId) : QJsonValue(QJsonValue::Null) },
        { "medications", toJsonArray(m_medications->payload()) }, { "status", "published" } };
    // The type is left out when there is none, whereas folder_id above is always sent, as null if
    // need be.
    if (m_inputs.documentTypeId)
        body.insert("document_type_id", *m_inputs.documentTypeId);
    // m_unconfirmed is empty on a first save, so the bodies differ and new keys are drawn. After a
    // lost answer it holds the body sent: pressing save again unchanged keeps the keys, while
    // editing the name first renews them.
    if (body != m_unconfirmed)
        m_writes.renew();
    try {
        const DocumentApi& documents = readProvider(documentApiProvider);
        // The guard ends before the wait: writes sent meanwhile by other screens keep keys of their own.
        QCoro::Task<QJsonObject> request = [&] {
            const WriteActionGuard keys(m_writes);
            return m_inputs.templateId ? documents.updateDocument(*m_inputs.templateId, body)
                                       : documents.createDocument(body);
        }();
        co_await std::move(request);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            // Only an unknown outcome keeps the body. A definite failure clears it, so the next
            // save gets new keys even if nothing was edited.
            m_unconfirmed = isOutcomeUnknown(failure) ? body : QJsonObject();
            if (isOutcomeUnknown(failure))
                *m_answerLost = true;
            m_saving = false;
            refresh();
            AppNotice::show(this, writeFailureText(failure, QStringLiteral("Não consegui salvar o modelo.")));
        }
        co_return;
    }
    if (!self)
        co_return;
    // This write is settled, so a later save with the same body counts as a new one.
    m_unconfirmed = {};
    m_saving = false;
    refresh();
    AppNotice::success(this, QStringLiteral("Modelo \"") + name + QStringLiteral("\" salvo."));
    // onSaved comes first, and m_inputs is read again for onClose, so onSaved must leave the
    // editor alive.
    if (m_inputs.onSaved)
        m_inputs.onSaved();
    if (m_inputs.onClose)
        m_inputs.onClose();
}

} // namespace oravela

#include "moc_topic_template_editor.cpp"
