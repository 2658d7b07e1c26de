/*
 * Runs what the composer's buttons and model lists ask for: generating, saving, clearing,
 * exporting, and bringing models or drafts into the editor. Generating checks the content, asks
 * its questions one by one, and ends in storeAndHandOver, which sends the body, clears the editor
 * and emits created. Inserting goes the other way, from a stored record into the body or the
 * medication lines. The methods are coroutines that wait on dialogs and requests, during which the
 * composer can be closed, so guarded pointers are tested after waits. m_continuedDraftId links the
 * two flows: continueDraft sets it, and a successful creation deletes that draft.
 */
#include "features/patient_documents_panel/widgets/composer_actions.h"

#include "core/api/document/document_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/document_payloads.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/models/template_library.h"
#include "features/patient_documents_panel/widgets/composer_drafts.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/document_signing.h"
#include "features/patient_documents_panel/widgets/document_tag_picker.h"
#include "features/patient_documents_panel/widgets/patient_document_actions.h"
#include "features/patient_documents_panel/widgets/prescription_modes.h"
#include "features/prescriptions/recent_prescriptions_dialog.h"

#include <QLineEdit>

#include <chrono>

namespace oravela {

namespace {

// Looked up at each call; no reference to the API is kept here.
const DocumentApi& documents() { return readProvider(documentApiProvider); }

// Empty when the record has no usable id; callers turn that into an empty string where they need
// plain text.
std::optional<QString> textId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")); }

QString quotedTitle(const QJsonObject& record) { return u'"' + readText(record, u"title") + u'"'; }

} // namespace

// As a child of the composer this object is deleted along with it, so a coroutine that resumes
// after a wait must test its pointers before it touches a member.
ComposerActions::ComposerActions(DocumentComposer* composer)
    : QObject(composer)
    , m_composer(composer)
{
}

void ComposerActions::setSigning(DocumentSigning* signing) { m_signing = signing; }

// Does nothing while no refresh callback is set.
QCoro::Task<> ComposerActions::refreshHistory()
{
    if (!m_refreshHistory)
        co_return;
    QCoro::Task<> refreshing = m_refreshHistory();
    co_await std::move(refreshing);
}

QCoro::Task<> ComposerActions::generate()
{
    // isSaving turns away a second press while a creation or an update is still being stored.
    if (!m_composer || m_composer->isSaving())
        co_return;
    if (m_composer->state()->isPrescription()) {
        QCoro::Task<> running = generatePrescription();
        co_await std::move(running);
    } else {
        QCoro::Task<> running = generateDocument();
        co_await std::move(running);
    }
}

QCoro::Task<> ComposerActions::generateDocument()
{
    // Local guarded copies live in the coroutine frame, so they can still be tested after a wait
    // when this object is gone.
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    DocumentsPanelState* state = composer->state();
    const ComposerContent content = composer->content();
    if (RichTextContent::isEmptyController(*composer->body())) {
        AppNotice::info(composer, QStringLiteral("Escreva o conteúdo do documento."));
        co_return;
    }
    // A name is required only for kinds without a standard title.
    if (content.title.trimmed().isEmpty() && !document_kind::standardTitle(state->kind())) {
        AppNotice::info(composer, QStringLiteral("Informe o nome do documento."));
        co_return;
    }
    QCoro::Task<std::optional<std::optional<QString>>> asking = confirmModelTab();
    const std::optional<std::optional<QString>> typeId = co_await std::move(asking);
    // No answer to a question ends the whole generation with nothing sent and the editor
    // untouched.
    if (!typeId || !composer || !self)
        co_return;
    QCoro::Task<std::optional<int>> signAsking = askSignPath();
    const std::optional<int> signPath = co_await std::move(signAsking);
    if (!signPath || !composer || !self)
        co_return;
    // The text at the moment it leaves: taken after every question, so a late edit is not lost.
    const QJsonObject body = document_payloads::documentCreationBody(
        { composer->content(), *typeId, composer->state()->inputs().patientId, composer->professionalId() });
    // storeAndHandOver calls this function itself, so that the request starts while its write
    // guard is active.
    QCoro::Task<> storing = storeAndHandOver([](QJsonObject sent) { return documents().createDocument(sent); }, body,
        *signPath, QStringLiteral("Erro ao salvar"));
    co_await std::move(storing);
}

// Shared last part of both generate paths. It sends the body, clears the editor on success,
// refreshes the history, and only then reports failure or emits created. The parameters are taken
// by value, so the coroutine frame owns them through its waits.
QCoro::Task<> ComposerActions::storeAndHandOver(
    std::function<QCoro::Task<QJsonObject>(QJsonObject)> create, QJsonObject body, int signPath, QString failureContext)
{
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    // Read before the wait: it picks the field of the reply, and the panel may show another kind
    // by the time the reply comes.
    const bool prescription = composer->state()->isPrescription();
    composer->setSaving(true);
    std::optional<QJsonObject> made;
    QJsonObject editorState;
    std::exception_ptr failure;
    try {
        // The guard ends before the wait: writes other screens send meanwhile keep keys of their own.
        QCoro::Task<QJsonObject> creating = [&] {
            // The same body goes to failed below, so it must not be changed in between.
            const WriteActionGuard keys(m_creates.begin(body));
            return create(body);
        }();
        const QJsonObject reply = co_await std::move(creating);
        const QJsonValue record = reply.value(prescription ? u"prescription" : u"document");
        // A reply without this object still counts as a creation: the editor is cleared, but
        // created is not emitted.
        if (record.isObject())
            made = record.toObject();
        if (composer) {
            // The snapshot must come before clearAll, because created hands it on after the editor
            // is empty.
            editorState = composer_snapshot::editorState(composer->content(), prescription);
            composer->clearAll();
            composer->drafts()->discard();
            if (prescription)
                tellPrescriptionCreated(readText(reply, u"sncr_warning"));
        }
    } catch (...) {
        // C++ doesn't allow co_await inside a catch handler, so the failure is kept here and the
        // history refresh it may need runs after the block.
        failure = std::current_exception();
    }
    // The continued draft is dropped only once its replacement is stored. After a failure its id
    // is kept, so a later successful attempt still removes it.
    if (!failure && self) {
        QCoro::Task<> dropping = dropContinuedDraft();
        co_await std::move(dropping);
        QCoro::Task<> refreshing = refreshHistory();
        co_await std::move(refreshing);
    } else if (self && isOutcomeUnknown(failure)) {
        // It may be stored: the history shows what the service holds, while the text stays for a retry.
        QCoro::Task<> refreshing = refreshHistory();
        co_await std::move(refreshing);
    }
    if (!composer || !self)
        co_return;
    // Comes after the history refresh, so generate keeps refusing new presses until the list has
    // been read again.
    composer->setSaving(false);
    if (failure) {
        m_creates.failed(body, failure);
        // An unknown outcome gets a warning of its own, since the plain error notice would suggest
        // that nothing was stored.
        if (isOutcomeUnknown(failure))
            AppNotice::warning(composer, unconfirmedSaveText(failure));
        else
            AppNotice::info(composer, errorNotice(failureContext, failure));
        co_return;
    }
    // Emitted last, when the composer is no longer marked as saving. A record without an id is not
    // announced, as nothing could refer to it.
    if (made && !textId(*made).value_or(QString()).isEmpty())
        Q_EMIT created(*made, editorState, signPath);
}

// The prescription exists in both cases; a warning only adds what went wrong around it, and stays
// for 12 seconds so that it can be read.
void ComposerActions::tellPrescriptionCreated(const QString& sncrWarning)
{
    if (sncrWarning.isEmpty()) {
        AppNotice::info(m_composer, QStringLiteral("Receita criada."));
        return;
    }
    AppNotice::warning(m_composer, sncrWarning + QStringLiteral(" Conecte em Meu perfil > Anvisa (SNCR)."),
        { .duration = std::chrono::seconds(12) });
}

// Three outcomes: false for the simple prescription, true for special control, and empty when the
// dialog is dismissed. Callers must test for a value first, because false is a real answer.
QCoro::Task<std::optional<bool>> ComposerActions::askPrescriptionKind()
{
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceDialog(m_composer,
        { { false, AppIconKind::description, QStringLiteral("Receita simples"),
              QStringLiteral("Sai no timbre da clínica, em uma via. Serve para a maioria dos medicamentos.") },
            { true, AppIconKind::copy, QStringLiteral("Receituário de controle especial"),
                QStringLiteral("Layout obrigatório em duas vias: uma fica na farmácia, outra com o paciente.") } },
        QString(), QStringLiteral("Nova receita"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

// Without a signing helper nothing is asked and the path is SignPath::none, so generation goes on.
// An empty result is different: the question was dismissed, and the caller stops. The path travels
// as an int from here to the created signal.
QCoro::Task<std::optional<int>> ComposerActions::askSignPath()
{
    if (!m_signing)
        co_return int(SignPath::none);
    QCoro::Task<std::optional<SignPath>> asking = m_signing->askSignPath();
    const std::optional<SignPath> path = co_await std::move(asking);
    if (!path)
        co_return std::nullopt;
    co_return int(*path);
}

QCoro::Task<> ComposerActions::generatePrescription()
{
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    // A composer without modes counts as free text. Structured mode needs at least one named
    // medication, free mode needs text in the body; each check ignores the other's content.
    const bool structured = composer->modes() && composer->modes()->isStructured();
    if (structured && composer->modes()->namedMedications().isEmpty()) {
        AppNotice::info(composer, QStringLiteral("Informe pelo menos um medicamento."));
        co_return;
    }
    if (!structured && RichTextContent::isEmptyController(*composer->body())) {
        AppNotice::info(composer, QStringLiteral("Escreva o conteúdo da receita."));
        co_return;
    }
    QCoro::Task<std::optional<std::optional<QString>>> asking = confirmModelTab();
    const std::optional<std::optional<QString>> typeId = co_await std::move(asking);
    if (!typeId || !composer || !self)
        co_return;
    // Asked after the tab question and before signing; leaving any of the three unanswered sends
    // nothing.
    QCoro::Task<std::optional<bool>> kindAsking = askPrescriptionKind();
    const std::optional<bool> controlled = co_await std::move(kindAsking);
    if (!controlled || !composer || !self)
        co_return;
    QCoro::Task<std::optional<int>> signAsking = askSignPath();
    const std::optional<int> signPath = co_await std::move(signAsking);
    if (!signPath || !composer || !self)
        co_return;
    const QJsonObject body = document_payloads::prescriptionCreationBody(
        { composer->content(), *controlled, !structured, composer->professionalId() });
    // The patient is not among the values given to prescriptionCreationBody; the id goes to
    // createPrescription as a separate argument.
    const QString patientId = composer->state()->inputs().patientId;
    QCoro::Task<> storing = storeAndHandOver(
        [patientId](
            QJsonObject sent) { return readProvider(prescriptionApiProvider).createPrescription(patientId, sent); },
        body, *signPath, QStringLiteral("Erro ao criar a receita"));
    co_await std::move(storing);
}

// Decides under which document type the text is stored when the inserted model belongs to another
// tab. The outer optional is empty when the dialog is dismissed; the inner one is the type id and
// may itself be empty. For a model from "Atestados" used in "Exames", "other" gives the id of
// Atestados and "here" gives the current tab's id.
QCoro::Task<std::optional<std::optional<QString>>> ComposerActions::confirmModelTab()
{
    DocumentsPanelState* state = m_composer->state();
    // No home type means that no model from another tab was recorded, so the current type is
    // returned without a question.
    const std::optional<QJsonObject> home = m_composer->modelHomeType();
    if (!home)
        co_return std::optional<std::optional<QString>>(state->documentTypeId());
    const QString name = readText(*home, u"name").isEmpty() ? QStringLiteral("outra aba") : readText(*home, u"name");
    const QString here = state->kindName();
    QString text = QStringLiteral("Você está na aba ") + here
        + QStringLiteral(", e o documento fica salvo na aba em que é gerado.");
    if (state->kind() == u"exames")
        text += QStringLiteral(" Em Exames ele também abre um pedido de exame esperando resultado.");
    QList<AppChoiceOption> options;
    // A prescription can't be moved to another type from here, so the only choice is to go on;
    // dismissing the dialog cancels.
    if (state->isPrescription()) {
        options.append({ QStringLiteral("here"), AppIconKind::description, QStringLiteral("Gerar como receita mesmo"),
            QStringLiteral("Para ir para ") + name + QStringLiteral(", abra a aba ") + name
                + QStringLiteral(" e use o modelo de lá.") });
    } else {
        options.append({ QStringLiteral("other"), AppIconKind::arrowForward, QStringLiteral("Salvar em ") + name, {} });
        options.append({ QStringLiteral("here"), AppIconKind::check,
            QStringLiteral("Salvar em ") + here + QStringLiteral(" mesmo"), {} });
    }
    // These actions are the composer's child: while it is there, so are they.
    const QPointer<DocumentComposer> composer = m_composer;
    AppChoiceListForm form;
    form.text = text;
    const QString title = QStringLiteral("Este modelo é de ") + name;
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceList(composer, options, title, form);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer || !composer)
        co_return std::nullopt;
    if (answer->toString() == u"other")
        co_return std::optional<std::optional<QString>>(jsonIdAsString(home->value(u"id")));
    // Read again after the dialog, so the id is that of the tab shown now.
    co_return std::optional<std::optional<QString>>(composer->state()->documentTypeId());
}

// Asks before it discards text. With no text there is nothing to confirm, and at most the open
// document is detached.
QCoro::Task<> ComposerActions::clearEditor()
{
    const QPointer<DocumentComposer> composer = m_composer;
    const ComposerContent content = composer->content();
    if (!composer_snapshot::hasText(content)) {
        if (composer->openDocument())
            composer->setOpenDocument(std::nullopt);
        co_return;
    }
    QCoro::Task<bool> asking = confirmAction(composer,
        { QStringLiteral("Limpar o editor"), QStringLiteral("O texto escrito aqui é descartado."),
            QStringLiteral("Limpar"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !composer)
        co_return;
    // Forgotten together with the text; otherwise the next document generated, however unrelated,
    // would delete that draft from the history.
    m_continuedDraftId.reset();
    composer->clearAll();
    composer->drafts()->discard();
}

// True means the caller may go on, which is also the answer when there is no unsaved text and no
// dialog was shown.
QCoro::Task<bool> ComposerActions::confirmDiscard()
{
    if (!m_composer->hasUnsavedText())
        co_return true;
    const QPointer<DocumentComposer> composer = m_composer;
    QCoro::Task<bool> asking = confirmAction(composer,
        { QStringLiteral("Texto não salvo"), QStringLiteral("Descartar o que está escrito?"),
            QStringLiteral("Descartar"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    // A composer closed during the dialog counts as a refusal, so callers don't go on to clear it.
    co_return confirmed&& composer;
}

QCoro::Task<> ComposerActions::closeOpenDocument()
{
    QCoro::Task<bool> asking = confirmDiscard();
    const bool discard = co_await std::move(asking);
    // The order of the tests matters: discard is false once the composer is gone, and this object
    // goes with it, so m_composer is then not read.
    if (!discard || !m_composer)
        co_return;
    m_continuedDraftId.reset();
    m_composer->clearAll(true);
    m_composer->drafts()->discard();
}

// Updates the open document in place, with no sign path and no tab question. Unlike
// generateDocument, it requires a title for every kind.
QCoro::Task<> ComposerActions::saveOpenDocument()
{
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    if (!composer->openDocument())
        co_return;
    const ComposerContent content = composer->content();
    const QString title = content.title.trimmed();
    if (title.isEmpty()) {
        AppNotice::info(composer, QStringLiteral("Informe o nome do documento."));
        co_return;
    }
    const QString id = textId(*composer->openDocument()).value_or(QString());
    const QJsonObject update = document_payloads::documentUpdateBody(content);
    // The id is part of the attempt, so the same text saved to two documents makes two different
    // attempts.
    const QJsonObject attempt { { "id", id }, { "update", update } };
    composer->setSaving(true);
    bool saved = false;
    try {
        QCoro::Task<QJsonObject> updating = [&] {
            const WriteActionGuard keys(m_updates.begin(attempt));
            return documents().updateDocument(id, update);
        }();
        co_await std::move(updating);
        saved = true;
    } catch (...) {
        // A lost answer may have saved it: said so, with the text and its draft kept.
        const std::exception_ptr failure = std::current_exception();
        if (self)
            m_updates.failed(attempt, failure);
        if (composer && isOutcomeUnknown(failure))
            AppNotice::warning(composer, unconfirmedSaveText(failure));
        else if (composer)
            AppNotice::info(composer, QStringLiteral("Não foi possível salvar o documento."));
    }
    if (saved && composer) {
        // Reached only on a confirmed save; after a failure the document is not marked as saved
        // and its local draft remains.
        composer->markOpenDocumentSaved(title);
        composer->drafts()->discard();
        AppNotice::info(composer, QStringLiteral("Documento salvo."));
        QCoro::Task<> refreshing = refreshHistory();
        co_await std::move(refreshing);
    }
    // Ends the saving state on both paths, after the history refresh when the save succeeded.
    if (composer)
        composer->setSaving(false);
}

QCoro::Task<> ComposerActions::onOpenDocument(OpenDocumentAction action)
{
    // One export at a time: a second press while the file is read would save it twice.
    if (!m_composer->openDocument() || (action == OpenDocumentAction::exportPdf && m_exporting))
        co_return;
    const QPointer<ComposerActions> self(this);
    // A copy, because the composer may open or close another document while the action runs.
    const QJsonObject document = *m_composer->openDocument();
    const bool exporting = action == OpenDocumentAction::exportPdf;
    // Sending and printing leave the flag as it was: with an export running, a print keeps it
    // true, and only the export resets it below.
    m_exporting = m_exporting || exporting;
    // This lambda is a plain function that passes on the task of the chosen action. Its reference
    // to document holds because that copy lives in the surrounding coroutine frame until the wait
    // ends.
    const auto start = [this, action, &document]() -> QCoro::Task<> {
        // Sent as from the history: with the print template its last preview used.
        if (action == OpenDocumentAction::send)
            return patient_document_actions::configureAndSend(m_composer, m_composer->state(), document,
                m_composer->state()->printTemplateFor(textId(document).value_or(QString())));
        if (action == OpenDocumentAction::exportPdf)
            return patient_document_actions::exportPdf(m_composer, m_composer->state(), document);
        return patient_document_actions::print(m_composer, m_composer->state(), document);
    };
    QCoro::Task<> running = start();
    co_await std::move(running);
    if (self && exporting)
        m_exporting = false;
}

// Appends a model to the editor and returns whether it went in. Topic models go to the medication
// lines when the composer has modes; otherwise they are treated like other models and added as
// text.
QCoro::Task<bool> ComposerActions::insertModel(QJsonObject record, std::optional<QString> successMessage)
{
    const QPointer<DocumentComposer> composer = m_composer;
    if (!composer)
        co_return false;
    if (template_library::isTopicTemplate(record) && composer->modes()) {
        QCoro::Task<bool> inserting = insertTopicModel(record);
        co_return co_await std::move(inserting);
    }
    // Some records arrive without everything an insertion needs, so the document is read first. A
    // failed read changes nothing in the editor.
    if (template_library::needsFullRecord(record)) {
        const QString id = textId(record).value_or(QString());
        std::exception_ptr failure;
        try {
            QCoro::Task<QJsonObject> reading = documents().getDocument(id);
            auto awaitedRecord = co_await std::move(reading);
            record = std::move(awaitedRecord);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!composer)
            co_return false;
        if (failure) {
            AppNotice::info(composer, errorNotice(QStringLiteral("Erro ao inserir modelo"), failure));
            co_return false;
        }
    }
    DocumentsPanelState* state = composer->state();
    composer->appendToBody(template_library::insertionOps(record, state->tokens()));
    backToFreeForText();
    // Fills the name only where generateDocument would ask for one, and never over a name already
    // typed.
    if (!document_kind::standardTitle(state->kind()) && composer->titleField()->text().trimmed().isEmpty())
        composer->setTitle(readText(record, u"title"));
    std::optional<QJsonObject> home = template_library::homeTypeOf(record, state->folders(), state->types());
    // A model from the tab in use has no other home: with slug and kind both "exames" the type is
    // cleared, and confirmModelTab won't ask.
    if (home && readText(*home, u"slug") == state->kind())
        home.reset();
    // Set even when empty, so the home of a model inserted earlier doesn't linger.
    composer->setModelHomeType(home);
    // No message shows the standard notice, an empty one shows none, and other text is shown as
    // given.
    if (!successMessage)
        AppNotice::info(
            composer, QStringLiteral("Modelo ") + quotedTitle(record) + QStringLiteral(" inserido no editor."));
    else if (!successMessage->isEmpty())
        AppNotice::info(composer, *successMessage);
    Q_EMIT insertedIntoEditor();
    co_return true;
}

QCoro::Task<> ComposerActions::insertRecentPrescription()
{
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    QCoro::Task<std::optional<QJsonObject>> choosing
        = RecentPrescriptionsDialog::show(composer, composer->state()->inputs().patientId);
    const std::optional<QJsonObject> chosen = co_await std::move(choosing);
    if (!chosen || !composer || !self)
        co_return;
    appendPrescription(*chosen);
}

// Prefers the formatted instructions and falls back to plain text. Returns false, with the editor
// unchanged, when neither has content.
bool ComposerActions::appendPrescription(const QJsonObject& prescription)
{
    if (!m_composer)
        return false;
    std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(prescription.value(u"instructions_delta"));
    if (!ops || ops->isEmpty()) {
        const QString text = RecentPrescriptionsDialog::textOf(prescription);
        if (text.isEmpty())
            return false;
        // Delta text ends its last line with a newline, so one is added if needed: "A\nB" becomes
        // a single insert of "A\nB\n", while "A\n" stays as it is.
        ops = QJsonArray { QJsonObject { { "insert", text.endsWith(u'\n') ? text : text + u'\n' } } };
    }
    m_composer->appendToBody(*ops);
    backToFreeForText();
    return true;
}

// Text was just added to the body, which the structured modes don't take their medications from.
// Without modes, or already in free mode, it does nothing and shows no notice.
void ComposerActions::backToFreeForText()
{
    PrescriptionModes* modes = m_composer ? m_composer->modes() : nullptr;
    if (!modes || modes->mode() == PrescriptionModes::Mode::free)
        return;
    modes->setMode(PrescriptionModes::Mode::free);
    AppNotice::info(m_composer, QStringLiteral("Voltei para o formato livre: modelo é texto."));
}

// Puts the model's medications into the prescription lines rather than the body. The composer must
// have modes; insertModel checks that before calling.
QCoro::Task<bool> ComposerActions::insertTopicModel(QJsonObject record)
{
    const QPointer<DocumentComposer> composer = m_composer;
    if (template_library::needsFullRecord(record)) {
        std::exception_ptr failure;
        try {
            QCoro::Task<QJsonObject> reading = documents().getDocument(textId(record).value_or(QString()));
            auto awaitedRecord = co_await std::move(reading);
            record = std::move(awaitedRecord);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!composer)
            co_return false;
        if (failure) {
            AppNotice::info(composer, errorNotice(QStringLiteral("Erro ao usar o modelo"), failure));
            co_return false;
        }
    }
    // The assistant shows the lines too: only a mode without them goes to "Tópico".
    PrescriptionModes* modes = composer->modes();
    if (modes->mode() != PrescriptionModes::Mode::assisted && modes->mode() != PrescriptionModes::Mode::ai)
        modes->setMode(PrescriptionModes::Mode::assisted);
    modes->medications()->addAll(readList(record, u"medications"));
    AppNotice::info(composer, QStringLiteral("Modelo ") + quotedTitle(record) + QStringLiteral(" lançado na receita."));
    Q_EMIT insertedIntoEditor();
    co_return true;
}

// Brings a stored draft back as the starting point of a new document: its text through
// insertModel, then title, tags and professional. The stored draft stays in the history until the
// new document is created.
QCoro::Task<> ComposerActions::continueDraft(QJsonObject draft)
{
    const QPointer<DocumentComposer> composer = m_composer;
    const QPointer<ComposerActions> self(this);
    // The empty message silences the standard insertion notice, since this method ends with its
    // own.
    QCoro::Task<bool> inserting = insertModel(draft, QString());
    const bool inserted = co_await std::move(inserting);
    if (!inserted || !composer || !self)
        co_return;
    const QString title = readText(draft, u"title").trimmed();
    // insertModel skips the title for kinds that have a standard one, so the draft's own title is
    // restored here if the field is still blank.
    if (!title.isEmpty() && composer->titleField()->text().trimmed().isEmpty())
        composer->setTitle(title);
    // Merges without duplicates, keeping the tags already picked first. With 3 selected, tags 3
    // and 5, and tag_ids 5 and 7, the result is 3, 5, 7.
    QStringList tags = composer->tagPicker()->selectedIds();
    for (const QJsonObject& tag : readList(draft, u"tags")) {
        const std::optional<QString> id = jsonIdAsString(tag.value(u"id"));
        if (id && !tags.contains(*id))
            tags.append(*id);
    }
    for (const QJsonValue& value : draft.value(u"tag_ids").toArray()) {
        const std::optional<QString> id = jsonIdAsString(value);
        if (id && !tags.contains(*id))
            tags.append(*id);
    }
    composer->tagPicker()->setSelectedIds(tags);
    std::optional<qint64> professional = jsonIdAsInt(draft.value(u"professional_user_id"));
    // The professional may come as a plain id or as a nested object; with neither, the current
    // choice stands.
    if (!professional)
        professional = jsonIdAsInt(readMap(draft, u"professional").value(u"id"));
    if (professional)
        composer->chooseProfessional(*professional);
    // Set only after the insertion succeeded, so a draft whose text never reached the editor is
    // not deleted later.
    m_continuedDraftId = textId(draft);
    composer->drafts()->schedule();
    AppNotice::info(composer,
        QStringLiteral("Rascunho de volta no editor. Ele sai do histórico quando o novo documento for gerado."));
}

// Deletes the draft that the new document replaces. Failures end in a notice and are not thrown
// on, because the new document is already stored.
QCoro::Task<> ComposerActions::dropContinuedDraft()
{
    if (!m_continuedDraftId)
        co_return;
    const QString id = *m_continuedDraftId;
    // Cleared before the wait, so the deletion is tried once and a later creation doesn't repeat
    // it.
    m_continuedDraftId.reset();
    const QPointer<DocumentComposer> composer = m_composer;
    try {
        QCoro::Task<> deleting = documents().deleteDocument(id);
        co_await std::move(deleting);
    } catch (...) {
        // A lost answer may hide a deletion made: the history read next shows which.
        const std::exception_ptr failure = std::current_exception();
        if (composer && isOutcomeUnknown(failure))
            AppNotice::warning(composer, unconfirmedSaveText(failure));
        else if (composer)
            AppNotice::info(composer, QStringLiteral("O rascunho anterior continua no histórico."));
    }
}

// Restores text left unfinished earlier. If it was written over a stored document, that document
// is read and opened first, and the local draft is applied on top.
QCoro::Task<> ComposerActions::restoreDraft(QJsonObject draft)
{
    const QPointer<DocumentComposer> composer = m_composer;
    const std::optional<QString> openId = optionalText(draft.value(u"open_doc_id"));
    std::optional<QJsonObject> document;
    if (openId && !openId->isEmpty()) {
        try {
            QCoro::Task<QJsonObject> reading = documents().getDocument(*openId);
            auto awaitedDocument = co_await std::move(reading);
            document = std::move(awaitedDocument);
        } catch (...) {
            // The text comes back without the document it was written over.
        }
    }
    // Typing began while the document was read: what was typed stays.
    if (!composer || composer->drafts()->typed())
        co_return;
    if (document) {
        // Tries the formatted body, then the stored plain text, and ends with an empty body if
        // neither gives content.
        std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(document->value(u"body_delta"));
        if (!ops || ops->isEmpty())
            ops = RichTextContent::opsFromStoredText(readText(*document, u"body"));
        composer->replaceBody(ops.value_or(QJsonArray {}));
        const QString title = readText(*document, u"title");
        composer->setTitle(title.isEmpty() ? QStringLiteral("Documento") : title);
        composer->setOpenDocument(*document);
    }
    // Must come last: applied before replaceBody and setTitle, the recovered text would be
    // overwritten by the stored version.
    composer->applyEditorSnapshot(draft);
    AppNotice::info(composer, QStringLiteral("Recuperei o texto que você tinha começado"));
}

} // namespace oravela

#include "moc_composer_actions.cpp"
